// Makes the application icon from the standing crab's sprite grid: crisp PNGs at the usual
// sizes and one scalable SVG, in a hicolor icon theme tree.
//   make_icons <output directory> <icon name>
// writes <output directory>/hicolor/<n>x<n>/apps/<icon name>.png and
// <output directory>/hicolor/scalable/apps/<icon name>.svg.
#include <QColor>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/sprites.h"

namespace fs = std::filesystem;

namespace {

constexpr int PNG_SIZES[] = {16, 32, 48, 64, 128, 256};

// The standing crab without the outermost column on each side (there only the claw tips
// reach): 16 cells wide, so that every icon size shows it at a whole number of pixels per cell.
// It sits in the middle of a square of ICON_CELLS x ICON_CELLS cells.
constexpr int ICON_CELLS = GRID_W - 2;

constexpr bool whole_cells_at_every_size()
{
    for (int size : PNG_SIZES)
        if (size % ICON_CELLS != 0)
            return false;
    return true;
}
static_assert(whole_cells_at_every_size());

SpriteGrid icon_grid()
{
    SpriteGrid grid;
    for (const std::string& row : IDLE)
        grid.push_back(row.substr(1, ICON_CELLS));
    return grid;
}

struct Run {
    int x, y, w;
    std::string color;
};

// Horizontal runs of one colour, in cells of the square, top to bottom, left to right.
std::vector<Run> colour_runs(const SpriteGrid& grid)
{
    const int top = (ICON_CELLS - static_cast<int>(grid.size())) / 2;
    std::vector<Run> runs;
    for (int r = 0; r < static_cast<int>(grid.size()); ++r) {
        const std::string& row = grid[r];
        for (int c = 0; c < static_cast<int>(row.size());) {
            const auto colour = COLORS.find(row[c]);
            int end = c + 1;
            while (end < static_cast<int>(row.size()) && row[end] == row[c])
                ++end;
            if (colour != COLORS.end())
                runs.push_back({c, top + r, end - c, colour->second});
            c = end;
        }
    }
    return runs;
}

bool write_png(const std::vector<Run>& runs, int size, const fs::path& file)
{
    const int cell = size / ICON_CELLS;
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        for (const Run& run : runs)
            painter.fillRect(run.x * cell, run.y * cell, run.w * cell, cell, QColor(QString::fromStdString(run.color)));
    }
    return image.save(QString::fromStdString(file.string()), "PNG");
}

bool write_svg(const std::vector<Run>& runs, const fs::path& file)
{
    std::ofstream out(file);
    const std::string cells = std::to_string(ICON_CELLS);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 " << cells << ' '
        << cells << "\" shape-rendering=\"crispEdges\">\n";
    for (const Run& run : runs)
        out << "<rect x=\"" << run.x << "\" y=\"" << run.y << "\" width=\"" << run.w << "\" height=\"1\" fill=\""
            << run.color << "\"/>\n";
    out << "</svg>\n";
    return static_cast<bool>(out.flush());
}

fs::path app_dir(const fs::path& root, const std::string& size)
{
    fs::path dir = root / "hicolor" / size / "apps";
    fs::create_directories(dir);
    return dir;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icons <output directory> <icon name>\n");
        return 2;
    }
    const fs::path root = argv[1];
    const std::string name = argv[2];
    const std::vector<Run> runs = colour_runs(icon_grid());
    bool ok = write_svg(runs, app_dir(root, "scalable") / (name + ".svg"));
    for (int size : PNG_SIZES) {
        const std::string dims = std::to_string(size) + "x" + std::to_string(size);
        ok = write_png(runs, size, app_dir(root, dims) / (name + ".png")) && ok;
    }
    if (!ok)
        std::fprintf(stderr, "make_icons: could not write every icon under %s\n", root.c_str());
    return ok ? 0 : 1;
}
