#include "made_font.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t UNITS_PER_EM = 16;
constexpr std::uint16_t SQUARE = 8; // every glyph is this square
constexpr std::uint16_t DESCENT = UNITS_PER_EM / 4;

// Big-endian table bytes.
class Table {
public:
    Table& u16(unsigned v)
    {
        bytes_.push_back(static_cast<char>(v >> 8 & 0xff));
        bytes_.push_back(static_cast<char>(v & 0xff));
        return *this;
    }
    Table& u32(std::uint32_t v) { return u16(v >> 16).u16(v & 0xffff); }
    Table& tag(const char (&t)[5]) { return bytes(std::string(t, 4)); }
    Table& bytes(const std::string& b)
    {
        bytes_.append(b.data(), static_cast<qsizetype>(b.size()));
        return *this;
    }
    const QByteArray& data() const { return bytes_; }

private:
    QByteArray bytes_;
};

// The code points and their glyphs (1, 2, 3; glyph 0 is the missing-glyph box), in code order.
const std::vector<std::pair<std::uint32_t, unsigned>> CHARACTERS = {{0x26BD, 2}, {0x2728, 1}, {0x1F4A4, 3}};
constexpr unsigned GLYPHS = 4;

Table name_table(const QString& family)
{
    const std::vector<std::pair<unsigned, QString>> names = {
        {1, family}, {2, "Regular"}, {4, family}, {6, QString(family).remove(' ')}};
    Table strings;
    Table t;
    t.u16(0).u16(static_cast<unsigned>(names.size())).u16(6 + 12 * static_cast<unsigned>(names.size()));
    for (const auto& [id, text] : names) {
        const auto offset = static_cast<unsigned>(strings.data().size());
        for (const QChar c : text)
            strings.u16(c.unicode());
        t.u16(3).u16(1).u16(0x409).u16(id).u16(2 * static_cast<unsigned>(text.size())).u16(offset);
    }
    return t.bytes(strings.data().toStdString());
}

// A single kerning-feature lookup that adds `adjustment` to the advance of glyphs 1 to 3.
Table kerning_table(std::int16_t adjustment)
{
    Table t;
    t.u16(1).u16(0).u16(10).u16(30).u16(44);                                 // header: script, feature, lookup lists
    t.u16(1).tag("DFLT").u16(8).u16(4).u16(0);                               // script list, the default script
    t.u16(0).u16(0xFFFF).u16(1).u16(0);                                      // its language system: feature 0
    t.u16(1).tag("kern").u16(8).u16(0).u16(1).u16(0);                        // feature list: kern, lookup 0
    t.u16(1).u16(4).u16(1).u16(0).u16(1).u16(8);                             // lookup list: single adjustment
    t.u16(1).u16(8).u16(0x0004).u16(static_cast<std::uint16_t>(adjustment)); // of the advance
    t.u16(1).u16(3).u16(1).u16(2).u16(3);                                    // covering glyphs 1 to 3
    return t;
}

QByteArray font_file(const QString& family, const MadeFontMetrics& m)
{
    std::map<std::string, Table> tables; // by tag, in the order the table directory wants
    tables["head"]
        .u32(0x00010000)
        .u32(0x00010000)
        .u32(0)
        .u32(0x5F0F3CF5)
        .u16(3)
        .u16(UNITS_PER_EM)
        .u32(0)
        .u32(0)
        .u32(0)
        .u32(0) // created, modified
        .u16(0)
        .u16(0)
        .u16(SQUARE)
        .u16(SQUARE)
        .u16(0)
        .u16(8)
        .u16(2)
        .u16(0)
        .u16(0);
    tables["hhea"]
        .u32(0x00010000)
        .u16(static_cast<std::uint16_t>(m.ascender))
        .u16(static_cast<std::uint16_t>(-DESCENT))
        .u16(0)
        .u16(m.advance)
        .u16(0)
        .u16(0)
        .u16(SQUARE)
        .u16(1)
        .u16(0)
        .u16(0)
        .u16(0)
        .u16(0)
        .u16(0)
        .u16(0)
        .u16(0)
        .u16(GLYPHS);
    tables["maxp"].u32(0x00010000).u16(GLYPHS).u16(4).u16(1).u16(0).u16(0).u16(2);
    for (int i = 0; i < 8; ++i)
        tables["maxp"].u16(0);
    tables["hmtx"].u16(UNITS_PER_EM / 2).u16(0);
    for (unsigned g = 1; g < GLYPHS; ++g)
        tables["hmtx"].u16(m.advance).u16(0);
    for (unsigned g = 0; g < GLYPHS; ++g) { // a filled square, its four corners on the curve
        tables["glyf"].u16(1).u16(0).u16(0).u16(SQUARE).u16(SQUARE).u16(3).u16(0);
        tables["glyf"].bytes(std::string(4, '\x01'));
        tables["glyf"].u16(0).u16(SQUARE).u16(0).u16(static_cast<std::uint16_t>(-SQUARE));
        tables["glyf"].u16(0).u16(0).u16(SQUARE).u16(0);
    }
    const unsigned glyph_bytes = static_cast<unsigned>(tables["glyf"].data().size()) / GLYPHS;
    for (unsigned g = 0; g <= GLYPHS; ++g)
        tables["loca"].u16(g * glyph_bytes / 2);
    Table& cmap = tables["cmap"];
    cmap.u16(0).u16(1).u16(3).u16(10).u32(12); // one subtable: Unicode, full repertoire
    cmap.u16(12).u16(0).u32(16 + 12 * static_cast<std::uint32_t>(CHARACTERS.size())).u32(0);
    cmap.u32(static_cast<std::uint32_t>(CHARACTERS.size()));
    for (const auto& [code, glyph] : CHARACTERS)
        cmap.u32(code).u32(code).u32(glyph);
    Table& os2 = tables["OS/2"];
    os2.u16(4).u16(std::min<unsigned>(m.advance, 0x7fff)).u16(400).u16(5).u16(0);
    for (int i = 0; i < 11; ++i) // sub- and superscripts, strikeout, family class
        os2.u16(0);
    os2.bytes(std::string(10, '\0')).u32(0).u32(0).u32(0).u32(0).tag("made").u16(0x40);
    os2.u16(CHARACTERS.front().first).u16(0xFFFF);
    os2.u16(static_cast<std::uint16_t>(m.ascender)).u16(static_cast<std::uint16_t>(-DESCENT)).u16(0);
    os2.u16(static_cast<std::uint16_t>(m.ascender)).u16(DESCENT).u32(1).u32(0); // code page: Latin 1
    os2.u16(SQUARE).u16(SQUARE).u16(0).u16(' ').u16(1);
    tables["name"] = name_table(family);
    tables["post"].u32(0x00030000).u32(0).u16(static_cast<std::uint16_t>(-1)).u16(1);
    for (int i = 0; i < 5; ++i)
        tables["post"].u32(0);
    if (m.adjustment != 0)
        tables["GPOS"] = kerning_table(m.adjustment);

    const auto count = static_cast<unsigned>(tables.size());
    unsigned power = 1, exponent = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++exponent;
    }
    Table file;
    file.u32(0x00010000).u16(count).u16(power * 16).u16(exponent).u16(count * 16 - power * 16);
    auto offset = static_cast<std::uint32_t>(12 + 16 * count);
    QByteArray body;
    for (const auto& [tag, table] : tables) {
        QByteArray data = table.data();
        std::uint32_t sum = 0;
        data.append(QByteArray((4 - data.size() % 4) % 4, '\0'));
        for (qsizetype i = 0; i < data.size(); i += 4)
            sum += static_cast<std::uint32_t>(
                static_cast<unsigned char>(data[i]) << 24 | static_cast<unsigned char>(data[i + 1]) << 16
                | static_cast<unsigned char>(data[i + 2]) << 8 | static_cast<unsigned char>(data[i + 3]));
        file.bytes(tag).u32(sum).u32(offset).u32(static_cast<std::uint32_t>(table.data().size()));
        offset += static_cast<std::uint32_t>(data.size());
        body.append(data);
    }
    return file.data() + body;
}

} // namespace

QFont with_made_fallback(QFont font, const QString& family, const MadeFontMetrics& metrics)
{
    static std::set<QString> added;
    if (added.insert(family).second) {
        EXPECT_NE(QFontDatabase::addApplicationFontFromData(font_file(family, metrics)), -1) << family.toStdString();
    }
    // The family the font resolves to, for a family that is not there would leave the made font first.
    font.setFamilies(QStringList{QFontInfo(font).family(), family});
    return font;
}
