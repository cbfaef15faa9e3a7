#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QTextLayout>
#include <QWidget>

#include <memory>
#include <vector>

// A speech bubble: a plain borderless window holding wrapped plain text. It sizes itself to
// the text: lines wrap at word boundaries within the wrap width, and a word longer than the
// width is broken rather than cut off.
class Bubble : public QWidget {
public:
    struct Style {
        QColor background;
        QColor text;
        QFont font;
        int wrap_width = 0;
        QMargins padding; // between the border and the text
    };

    // The main pet's bubble.
    static Style pet_style();

    Bubble(QWidget* owner, const QString& text, const Style& style);
    ~Bubble() override;

    const QString& text() const { return text_; }

    // Keeps the bubble no taller than max_height (the monitor it is on): the lines that do not
    // fit below the first are left out.
    void limit_height(int max_height);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
    Style style_;
    std::vector<std::unique_ptr<QTextLayout>> paragraphs_;
    int text_height_ = 0; // of the lines shown
};
