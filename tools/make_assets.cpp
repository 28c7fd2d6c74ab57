// Makes the images of the asset directory: tiling normal maps for the bump
// shading and the random-vector image of the ambient-occlusion pass. Every
// image comes from a fixed seed and the tool's own uniform numbers; only the
// last bit of a libm sine or square root could move a pixel by one step on
// another platform. The outputs are committed, so the program never runs this.
//
// It also makes the desktop icons from a render of the default view
// (scripts/make-icons.sh): the backdrop, the floor and the light markers turn
// transparent, and a square around the anemone is brightened and scaled down
// by area averaging. It relies on that view: the top half of the render's left
// and right edges shows the plain backdrop and the floor fills the bottom row.
// A marker or the ball seen wholly in front of the anemone stays in the icon:
// render a time at which none is.
//
// Usage: thalorin_make_assets <assets directory>
//        thalorin_make_assets --icons <render.png> <output directory>
//
// [SECTION] Random numbers and periodic noise
// [SECTION] Height fields
// [SECTION] Images and PNG files
// [SECTION] Icons
// [SECTION] Main

#include <png.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------------------
// [SECTION] Random numbers and periodic noise
// ---------------------------------------------------------------------------

// Uniform numbers in [0, 1) from the raw Mersenne Twister outputs; the
// standard distributions may differ between library implementations.
class Random {
public:
    explicit Random(uint32_t seed) : engine_(seed) {}
    double next() { return static_cast<double>(engine_() >> 8) / 16777216.0; }

private:
    std::mt19937 engine_;
};

double smooth(double t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

// Gradient noise on a lattice of period x period cells, so that it tiles.
class TilingNoise {
public:
    TilingNoise(int period, uint32_t seed) : period_(period), angles_(period * period) {
        Random random(seed);
        for (double& angle : angles_) {
            angle = random.next() * 2 * kPi;
        }
    }

    // (u, v) in lattice cells; about -0.7 .. 0.7.
    double operator()(double u, double v) const {
        const double fu = std::floor(u);
        const double fv = std::floor(v);
        const int i = static_cast<int>(fu);
        const int j = static_cast<int>(fv);
        const double du = u - fu;
        const double dv = v - fv;
        const double a = corner(i, j, du, dv);
        const double b = corner(i + 1, j, du - 1, dv);
        const double c = corner(i, j + 1, du, dv - 1);
        const double d = corner(i + 1, j + 1, du - 1, dv - 1);
        const double su = smooth(du);
        const double sv = smooth(dv);
        return (a + (b - a) * su) + ((c + (d - c) * su) - (a + (b - a) * su)) * sv;
    }

private:
    double corner(int i, int j, double du, double dv) const {
        const int wi = ((i % period_) + period_) % period_;
        const int wj = ((j % period_) + period_) % period_;
        const double angle = angles_[static_cast<size_t>(wj) * period_ + wi];
        return std::cos(angle) * du + std::sin(angle) * dv;
    }

    int period_;
    std::vector<double> angles_;
};

// Distances to the nearest and second-nearest of one random point per cell,
// on a torus of cells x cells.
struct CellDistances {
    double nearest;
    double second;
};

class TilingCells {
public:
    TilingCells(int cells, uint32_t seed) : cells_(cells), points_(2 * cells * cells) {
        Random random(seed);
        for (double& p : points_) {
            p = 0.15 + 0.7 * random.next();  // keep points off the cell borders
        }
    }

    // (u, v) in cells.
    CellDistances operator()(double u, double v) const {
        const int ci = static_cast<int>(std::floor(u));
        const int cj = static_cast<int>(std::floor(v));
        CellDistances d{1e9, 1e9};
        for (int j = cj - 2; j <= cj + 2; ++j) {
            for (int i = ci - 2; i <= ci + 2; ++i) {
                const int wi = ((i % cells_) + cells_) % cells_;
                const int wj = ((j % cells_) + cells_) % cells_;
                const size_t k = 2 * (static_cast<size_t>(wj) * cells_ + wi);
                const double dx = i + points_[k] - u;
                const double dy = j + points_[k + 1] - v;
                const double dist = std::sqrt(dx * dx + dy * dy);
                if (dist < d.nearest) {
                    d.second = d.nearest;
                    d.nearest = dist;
                } else if (dist < d.second) {
                    d.second = dist;
                }
            }
        }
        return d;
    }

private:
    int cells_;
    std::vector<double> points_;
};

// ---------------------------------------------------------------------------
// [SECTION] Height fields
// ---------------------------------------------------------------------------

// A height per pixel, read with wrap-around so that derived normals tile too.
class HeightField {
public:
    HeightField(int size, const std::function<double(double, double)>& height)
        : size_(size), values_(static_cast<size_t>(size) * size) {
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Four samples per pixel, as fractions of the tile: smooths
                // the steps where one scale or cell meets another.
                double sum = 0;
                for (const double sy : {0.25, 0.75}) {
                    for (const double sx : {0.25, 0.75}) {
                        sum += height((x + sx) / size, (y + sy) / size);
                    }
                }
                values_[static_cast<size_t>(y) * size + x] = sum / 4;
            }
        }
    }

    double at(int x, int y) const {
        x = ((x % size_) + size_) % size_;
        y = ((y % size_) + size_) % size_;
        return values_[static_cast<size_t>(y) * size_ + x];
    }
    int size() const { return size_; }

private:
    int size_;
    std::vector<double> values_;
};

// Fine bumps: three octaves of gradient noise.
double bumpsHeight(const TilingNoise& coarse, const TilingNoise& fine, const TilingNoise& finest,
                   double u, double v) {
    return coarse(u * 8, v * 8) + 0.5 * fine(u * 16, v * 16) + 0.25 * finest(u * 32, v * 32);
}

// Cells: raised plates with grooves where two cells meet.
double cellsHeight(const TilingCells& cells, double u, double v) {
    const CellDistances d = cells(u * 8, v * 8);
    return std::min((d.second - d.nearest) * 4.0, 1.0);
}

// Ridges: parallel waves along v, warped by noise so that they meander.
double ridgesHeight(const TilingNoise& warp, double u, double v) {
    const double phase = 12 * u + 0.6 * warp(u * 4, v * 4);
    return 0.5 + 0.5 * std::sin(2 * kPi * phase);
}

// Scales: rows of round domes, each row offset by half a scale; a row
// overlaps the row above it and lies on top, so every scale shows a full lower
// edge and hides its upper part.
double scalesHeight(double u, double v) {
    constexpr int kColumns = 8;
    constexpr int kRows = 8;  // even, so the alternating offset tiles
    constexpr double kRadius = 0.7;
    const double x = u * kColumns;
    const double y = v * kRows;
    const int row = static_cast<int>(std::floor(y));
    // Lower rows (larger y) first: they lie on top.
    for (int r = row + 1; r >= row - 1; --r) {
        const double shift = (((r % 2) + 2) % 2) * 0.5;
        const double cy = r + 0.5;
        const double cx = std::floor(x - shift) + shift + 0.5;
        double best = -1;
        for (int c = -1; c <= 1; ++c) {
            const double dx = x - (cx + c);
            const double dy = y - cy;
            const double d = std::sqrt(dx * dx + dy * dy) / kRadius;
            if (d < 1) {
                best = std::max(best, std::sqrt(1 - d * d));
            }
        }
        if (best >= 0) {
            return best;
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------
// [SECTION] Images and PNG files
// ---------------------------------------------------------------------------

struct RgbImage {
    int width;
    int height;
    std::vector<uint8_t> pixels;  // rgb, top row first
};

struct RgbaImage {
    int width;
    int height;
    std::vector<uint8_t> pixels;  // rgba, straight alpha, top row first
};

uint8_t encodeUnit(double c) {
    return static_cast<uint8_t>(std::lround(std::clamp(c * 0.5 + 0.5, 0.0, 1.0) * 255));
}

// Tangent-space normals of the height field: x to the right, y down the rows
// (the direction of growing v), z out of the surface; rgb = normal * 0.5 + 0.5.
RgbImage normalMap(const HeightField& field, double strength) {
    const int size = field.size();
    RgbImage image{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 3)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = (field.at(x + 1, y) - field.at(x - 1, y)) * 0.5 * strength;
            const double dy = (field.at(x, y + 1) - field.at(x, y - 1)) * 0.5 * strength;
            const double len = std::sqrt(dx * dx + dy * dy + 1);
            uint8_t* rgb = &image.pixels[(static_cast<size_t>(y) * size + x) * 3];
            rgb[0] = encodeUnit(-dx / len);
            rgb[1] = encodeUnit(-dy / len);
            rgb[2] = encodeUnit(1 / len);
        }
    }
    return image;
}

// Random unit vectors, uniform over the sphere.
RgbImage randomVectors(int size, uint32_t seed) {
    Random random(seed);
    RgbImage image{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 3)};
    for (size_t i = 0; i < image.pixels.size(); i += 3) {
        const double z = 2 * random.next() - 1;
        const double phi = 2 * kPi * random.next();
        const double r = std::sqrt(std::max(0.0, 1 - z * z));
        image.pixels[i] = encodeUnit(r * std::cos(phi));
        image.pixels[i + 1] = encodeUnit(r * std::sin(phi));
        image.pixels[i + 2] = encodeUnit(z);
    }
    return image;
}

// An 8-bit PNG of `channels` (3: RGB, 4: RGBA) per pixel, written to a
// temporary file beside `path` and renamed over it. Throws on any failure and
// leaves no file behind.
void writePng(const std::filesystem::path& path, int width, int height, int channels,
              const std::vector<uint8_t>& pixels) {
    const std::filesystem::path temporary = path.string() + ".tmp";
    FILE* file = std::fopen(temporary.string().c_str(), "wb");
    if (!file) {
        throw std::runtime_error("cannot create " + temporary.string() + ": " +
                                 std::strerror(errno));
    }
    const auto fail = [&](const std::string& why) {
        std::remove(temporary.string().c_str());
        throw std::runtime_error("cannot write " + path.string() + ": " + why);
    };
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        fail("libpng failed");
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, &pixels[static_cast<size_t>(y) * width * channels]);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fflush(file) != 0 || std::ferror(file)) {
        const std::string why = std::strerror(errno);
        std::fclose(file);
        fail(why);
    }
    if (std::fclose(file) != 0) {
        fail(std::strerror(errno));
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        fail(error.message());
    }
}

void writePng(const std::filesystem::path& path, const RgbImage& image) {
    writePng(path, image.width, image.height, 3, image.pixels);
}

void writePng(const std::filesystem::path& path, const RgbaImage& image) {
    writePng(path, image.width, image.height, 4, image.pixels);
}

// Any PNG, as 8-bit RGB (an alpha channel is composed onto black).
RgbImage readPng(const std::filesystem::path& path) {
    png_image header{};
    header.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&header, path.string().c_str())) {
        throw std::runtime_error("cannot read " + path.string() + ": " + header.message);
    }
    header.format = PNG_FORMAT_RGB;
    RgbImage image{static_cast<int>(header.width), static_cast<int>(header.height), {}};
    image.pixels.resize(PNG_IMAGE_SIZE(header));
    if (!png_image_finish_read(&header, nullptr, image.pixels.data(), 0, nullptr)) {
        const std::string why = header.message;
        png_image_free(&header);
        throw std::runtime_error("cannot read " + path.string() + ": " + why);
    }
    return image;
}

// ---------------------------------------------------------------------------
// [SECTION] Icons
// ---------------------------------------------------------------------------

// Colour steps (largest channel difference, 0..255) from the backdrop or the
// floor: at most kBackgroundUpTo a pixel is background, from kSceneFrom on it
// is fully the scene, and coverage ramps in between. Both are drawn unlit, so
// the render holds them to a step; the sole's rim, in shadow on the floor,
// comes within 3 steps of the floor in places and fades there.
constexpr int kBackgroundUpTo = 2;
constexpr int kSceneFrom = 4;
// Steps by which the backdrop's edge pixels may miss a straight line (8-bit
// rounding of the interpolated colour).
constexpr double kBackdropFitTolerance = 1.5;
// The light markers are drawn unlit in one flat colour; the anemone's
// shading carries noise and seldom fills a square of this side with one
// colour (where it does inside the body, fillEnclosed gives it back).
constexpr int kFlatSide = 7;
// Radius around the centre of a flat square that is cleared: the rest of the
// square and the marker's antialiased rim.
constexpr int kMarkerReach = 6;
// Coverage from which a pixel joins its neighbours in one part of the scene,
// and how far beyond the anemone's part softer edge pixels are kept.
constexpr double kSolidCoverage = 0.5;
constexpr int kEdgeReach = 2;
// The render is lit for a dim sea; the icon is brightened so that this
// fraction of the anemone's pixels stays below white.
constexpr double kExposurePercentile = 0.99;
// Free space around the anemone, as a fraction of the icon's side per side.
constexpr double kIconMargin = 0.03;
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};
// Thin tentacles average to faint pixels in the small icons: below this size
// their coverage a becomes 1 - (1 - a)^k, k = kSolidFrom / size (at most
// kMostThickening), so that the crown still reads as one.
constexpr int kSolidFrom = 64;
constexpr double kMostThickening = 3;

using Rgb = std::array<double, 3>;

double colourDistance(const uint8_t* pixel, const Rgb& colour) {
    double d = 0;
    for (int c = 0; c < 3; ++c) {
        d = std::max(d, std::abs(pixel[c] - colour[c]));
    }
    return d;
}

// The program's backdrop: one colour per row, changing linearly down the
// window. Fitted to the top half of the left and right edge columns, which
// the default view leaves free.
class Backdrop {
public:
    explicit Backdrop(const RgbImage& render) {
        const auto samples = [&](const std::function<void(int, const uint8_t*)>& visit) {
            for (int y = 0; y < render.height / 2; ++y) {
                for (const int x : {0, render.width - 1}) {
                    visit(y, &render.pixels[(static_cast<size_t>(y) * render.width + x) * 3]);
                }
            }
        };
        double n = 0, sumY = 0, sumYY = 0;
        Rgb sumC{}, sumYC{};
        samples([&](int y, const uint8_t* rgb) {
            n += 1;
            sumY += y;
            sumYY += static_cast<double>(y) * y;
            for (int c = 0; c < 3; ++c) {
                sumC[c] += rgb[c];
                sumYC[c] += y * static_cast<double>(rgb[c]);
            }
        });
        const double denominator = n * sumYY - sumY * sumY;
        for (int c = 0; c < 3; ++c) {
            perRow_[c] = (n * sumYC[c] - sumY * sumC[c]) / denominator;
            top_[c] = (sumC[c] - perRow_[c] * sumY) / n;
        }
        samples([&](int y, const uint8_t* rgb) {
            if (colourDistance(rgb, at(y)) > kBackdropFitTolerance) {
                throw std::runtime_error(
                    "the top half of the render's left and right edges is not the plain "
                    "backdrop (row " +
                    std::to_string(y) + "): render the default view");
            }
        });
    }

    Rgb at(int y) const {
        return {top_[0] + perRow_[0] * y, top_[1] + perRow_[1] * y, top_[2] + perRow_[2] * y};
    }

private:
    Rgb top_{};
    Rgb perRow_{};
};

// The floor's colour: the most common one of the bottom row, which the floor
// fills at the default view save where the anemone's sole or a marker may be.
Rgb floorColour(const RgbImage& render) {
    std::vector<uint32_t> colours;
    const uint8_t* row = &render.pixels[static_cast<size_t>(render.height - 1) * render.width * 3];
    for (int x = 0; x < render.width; ++x) {
        colours.push_back(uint32_t(row[3 * x]) << 16 | uint32_t(row[3 * x + 1]) << 8 |
                          row[3 * x + 2]);
    }
    std::sort(colours.begin(), colours.end());
    uint32_t best = 0;
    size_t bestCount = 0;
    for (size_t i = 0; i < colours.size();) {
        size_t j = i;
        while (j < colours.size() && colours[j] == colours[i]) {
            ++j;
        }
        if (j - i > bestCount) {
            best = colours[i];
            bestCount = j - i;
        }
        i = j;
    }
    if (bestCount * 2 < colours.size()) {
        throw std::runtime_error(
            "the render's bottom row is not mostly the floor's one colour: "
            "render the default view");
    }
    return {double(best >> 16), double((best >> 8) & 0xff), double(best & 0xff)};
}

// How much of each pixel is the scene rather than backdrop or floor, 0..1.
std::vector<double> sceneCoverage(const RgbImage& render) {
    const Backdrop backdrop(render);
    const Rgb floor = floorColour(render);
    std::vector<double> coverage(static_cast<size_t>(render.width) * render.height);
    for (int y = 0; y < render.height; ++y) {
        const Rgb behind = backdrop.at(y);
        for (int x = 0; x < render.width; ++x) {
            const size_t i = static_cast<size_t>(y) * render.width + x;
            const uint8_t* rgb = &render.pixels[i * 3];
            const double d = std::min(colourDistance(rgb, behind), colourDistance(rgb, floor));
            coverage[i] =
                std::clamp((d - kBackgroundUpTo) / (kSceneFrom - kBackgroundUpTo), 0.0, 1.0);
        }
    }
    return coverage;
}

// Clears the light markers (and the ball, where it is in view): the scene's
// pixels at the centre of a square of one flat colour, and their surroundings.
void clearFlatMarkers(const RgbImage& render, std::vector<double>& coverage) {
    const int w = render.width;
    const int h = render.height;
    const int half = kFlatSide / 2;
    const auto same = [&](int x, int y, int u, int v) {
        const uint8_t* a = &render.pixels[(static_cast<size_t>(y) * w + x) * 3];
        const uint8_t* b = &render.pixels[(static_cast<size_t>(v) * w + u) * 3];
        return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
    };
    std::vector<std::pair<int, int>> centres;
    for (int y = half; y < h - half; ++y) {
        for (int x = half; x < w - half; ++x) {
            if (coverage[static_cast<size_t>(y) * w + x] < 1) {
                continue;
            }
            bool flat = true;
            for (int v = y - half; v <= y + half && flat; ++v) {
                for (int u = x - half; u <= x + half && flat; ++u) {
                    flat = same(x, y, u, v);
                }
            }
            if (flat) {
                centres.emplace_back(x, y);
            }
        }
    }
    for (const auto& [cx, cy] : centres) {
        for (int y = std::max(0, cy - kMarkerReach); y <= std::min(h - 1, cy + kMarkerReach); ++y) {
            for (int x = std::max(0, cx - kMarkerReach); x <= std::min(w - 1, cx + kMarkerReach);
                 ++x) {
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= kMarkerReach * kMarkerReach) {
                    coverage[static_cast<size_t>(y) * w + x] = 0;
                }
            }
        }
    }
}

// Keeps the largest 8-connected part of the solid core, with the softer
// edge pixels around it, and clears everything else: markers away from the
// anemone, specks, and the one-pixel line where the floor's edge blends into
// the backdrop. The core is what stays solid when shrunk by a pixel, so that
// such a line joins nothing.
void keepLargestPart(int w, int h, std::vector<double>& coverage) {
    const auto solid = [&](int x, int y) {
        return coverage[static_cast<size_t>(y) * w + x] >= kSolidCoverage;
    };
    std::vector<uint8_t> core(coverage.size(), 0);
    for (int y = 1; y < h - 1; ++y) {
        for (int x = 1; x < w - 1; ++x) {
            bool all = true;
            for (int v = y - 1; v <= y + 1 && all; ++v) {
                for (int u = x - 1; u <= x + 1 && all; ++u) {
                    all = solid(u, v);
                }
            }
            core[static_cast<size_t>(y) * w + x] = all;
        }
    }
    std::vector<int> part(coverage.size(), -1);
    std::vector<size_t> sizes;
    std::vector<size_t> stack;
    for (size_t start = 0; start < coverage.size(); ++start) {
        if (part[start] >= 0 || !core[start]) {
            continue;
        }
        const int label = static_cast<int>(sizes.size());
        sizes.push_back(0);
        part[start] = label;
        stack.push_back(start);
        while (!stack.empty()) {
            const size_t i = stack.back();
            stack.pop_back();
            ++sizes[label];
            const int x = static_cast<int>(i % w);
            const int y = static_cast<int>(i / w);
            for (int v = std::max(0, y - 1); v <= std::min(h - 1, y + 1); ++v) {
                for (int u = std::max(0, x - 1); u <= std::min(w - 1, x + 1); ++u) {
                    const size_t j = static_cast<size_t>(v) * w + u;
                    if (part[j] < 0 && core[j]) {
                        part[j] = label;
                        stack.push_back(j);
                    }
                }
            }
        }
    }
    if (sizes.empty()) {
        throw std::runtime_error("the render shows nothing but backdrop and floor");
    }
    const int largest =
        static_cast<int>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
    // Rows, then columns: the square of side 2 * kEdgeReach + 1 around each
    // pixel of the largest part.
    std::vector<uint8_t> nearRows(coverage.size(), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int u = std::max(0, x - kEdgeReach); u <= std::min(w - 1, x + kEdgeReach); ++u) {
                if (part[static_cast<size_t>(y) * w + u] == largest) {
                    nearRows[static_cast<size_t>(y) * w + x] = 1;
                    break;
                }
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool near = false;
            for (int v = std::max(0, y - kEdgeReach); v <= std::min(h - 1, y + kEdgeReach) && !near;
                 ++v) {
                near = nearRows[static_cast<size_t>(v) * w + x] != 0;
            }
            if (!near) {
                coverage[static_cast<size_t>(y) * w + x] = 0;
            }
        }
    }
}

// Gives full coverage to whatever the anemone encloses: its shading can match
// the backdrop or the floor in places, and a flat patch of it can pass for a
// marker. The outside is what reaches the render's border through pixels not
// fully covered (4-connected, so that a diagonal gap does not leak).
void fillEnclosed(int w, int h, std::vector<double>& coverage) {
    std::vector<uint8_t> outside(coverage.size(), 0);
    std::vector<size_t> stack;
    const auto reach = [&](int x, int y) {
        const size_t i = static_cast<size_t>(y) * w + x;
        if (!outside[i] && coverage[i] < 1) {
            outside[i] = 1;
            stack.push_back(i);
        }
    };
    for (int x = 0; x < w; ++x) {
        reach(x, 0);
        reach(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        reach(0, y);
        reach(w - 1, y);
    }
    while (!stack.empty()) {
        const size_t i = stack.back();
        stack.pop_back();
        const int x = static_cast<int>(i % w);
        const int y = static_cast<int>(i / w);
        if (x > 0)
            reach(x - 1, y);
        if (x < w - 1)
            reach(x + 1, y);
        if (y > 0)
            reach(x, y - 1);
        if (y < h - 1)
            reach(x, y + 1);
    }
    for (size_t i = 0; i < coverage.size(); ++i) {
        if (!outside[i]) {
            coverage[i] = 1;
        }
    }
}

// A square of the render (it may reach past the render's edges).
struct Square {
    int left;
    int top;
    int side;
};

// The square centred on the bounding box of what is left, with the margin.
Square iconSquare(int w, int h, const std::vector<double>& coverage) {
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (coverage[static_cast<size_t>(y) * w + x] > 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    const int extent = std::max(x1 - x0 + 1, y1 - y0 + 1);
    const int side = static_cast<int>(std::ceil(extent / (1 - 2 * kIconMargin)));
    return {(x0 + x1 + 1 - side) / 2, (y0 + y1 + 1 - side) / 2, side};
}

// For each of `target` pixels along one axis, the `source` pixels it covers
// and by how much: the area average of a box scaled down by source / target.
std::vector<std::vector<std::pair<int, double>>> areaWeights(int source, int target) {
    const double scale = static_cast<double>(source) / target;
    std::vector<std::vector<std::pair<int, double>>> weights(target);
    for (int o = 0; o < target; ++o) {
        const double start = o * scale;
        const double end = (o + 1) * scale;
        for (int i = static_cast<int>(std::floor(start)); i < end && i < source; ++i) {
            const double overlap = std::min(end, i + 1.0) - std::max(start, double(i));
            if (overlap > 0) {
                weights[o].emplace_back(i, overlap / scale);
            }
        }
    }
    return weights;
}

using Premultiplied = std::array<double, 4>;  // r * a, g * a, b * a, a; 0..1

// The factor that brings the kExposurePercentile brightest of the fully
// covered pixels (by their largest channel) to white.
double exposureGain(const RgbImage& render, const std::vector<double>& coverage) {
    std::vector<uint8_t> levels;
    for (size_t i = 0; i < coverage.size(); ++i) {
        if (coverage[i] >= 1) {
            const uint8_t* rgb = &render.pixels[i * 3];
            levels.push_back(std::max({rgb[0], rgb[1], rgb[2]}));
        }
    }
    if (levels.empty()) {
        return 1;
    }
    const size_t k = static_cast<size_t>(kExposurePercentile * (levels.size() - 1));
    std::nth_element(levels.begin(), levels.begin() + k, levels.end());
    return 255.0 / std::max<uint8_t>(levels[k], 1);
}

// The square of the render with its coverage as alpha and its colours times
// `gain`; transparent where the square reaches past the render.
std::vector<Premultiplied> cutSquare(const RgbImage& render, const std::vector<double>& coverage,
                                     const Square& square, double gain) {
    std::vector<Premultiplied> out(static_cast<size_t>(square.side) * square.side, Premultiplied{});
    for (int sy = 0; sy < square.side; ++sy) {
        const int y = square.top + sy;
        for (int sx = 0; sx < square.side; ++sx) {
            const int x = square.left + sx;
            if (x < 0 || y < 0 || x >= render.width || y >= render.height) {
                continue;
            }
            const size_t i = static_cast<size_t>(y) * render.width + x;
            const double a = coverage[i];
            Premultiplied& p = out[static_cast<size_t>(sy) * square.side + sx];
            for (int c = 0; c < 3; ++c) {
                p[c] = std::min(render.pixels[i * 3 + c] / 255.0 * gain, 1.0) * a;
            }
            p[3] = a;
        }
    }
    return out;
}

// Averages premultiplied colour, so that transparent pixels add no colour.
RgbaImage scaleDown(const std::vector<Premultiplied>& square, int side, int size) {
    const double thickening = std::clamp(double(kSolidFrom) / size, 1.0, kMostThickening);
    const auto weights = areaWeights(side, size);
    std::vector<Premultiplied> rows(static_cast<size_t>(side) * size, Premultiplied{});
    for (int y = 0; y < side; ++y) {
        for (int o = 0; o < size; ++o) {
            Premultiplied& sum = rows[static_cast<size_t>(y) * size + o];
            for (const auto& [i, weight] : weights[o]) {
                const Premultiplied& p = square[static_cast<size_t>(y) * side + i];
                for (int c = 0; c < 4; ++c) {
                    sum[c] += p[c] * weight;
                }
            }
        }
    }
    RgbaImage image{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
    for (int o = 0; o < size; ++o) {
        for (int x = 0; x < size; ++x) {
            Premultiplied sum{};
            for (const auto& [i, weight] : weights[o]) {
                const Premultiplied& p = rows[static_cast<size_t>(i) * size + x];
                for (int c = 0; c < 4; ++c) {
                    sum[c] += p[c] * weight;
                }
            }
            uint8_t* rgba = &image.pixels[(static_cast<size_t>(o) * size + x) * 4];
            const double a = std::clamp(sum[3], 0.0, 1.0);
            rgba[3] = static_cast<uint8_t>(std::lround((1 - std::pow(1 - a, thickening)) * 255));
            for (int c = 0; c < 3; ++c) {
                rgba[c] =
                    rgba[3] == 0
                        ? 0
                        : static_cast<uint8_t>(std::lround(std::clamp(sum[c] / a, 0.0, 1.0) * 255));
            }
        }
    }
    return image;
}

// Writes <outDir>/<N>x<N>/apps/thalorin.png for every icon size.
void makeIcons(const std::filesystem::path& renderPath, const std::filesystem::path& outDir) {
    const RgbImage render = readPng(renderPath);
    if (render.width < 2 * kFlatSide || render.height < 2 * kFlatSide) {
        throw std::runtime_error(renderPath.string() + " is too small for icons");
    }
    std::vector<double> coverage = sceneCoverage(render);
    clearFlatMarkers(render, coverage);
    keepLargestPart(render.width, render.height, coverage);
    fillEnclosed(render.width, render.height, coverage);
    const Square square = iconSquare(render.width, render.height, coverage);
    const double gain = exposureGain(render, coverage);
    std::cout << "anemone in the square " << square.side << "x" << square.side << "+" << square.left
              << "+" << square.top << " of " << renderPath.string() << ", brightened " << gain
              << " times\n";
    const std::vector<Premultiplied> cut = cutSquare(render, coverage, square, gain);
    for (const int size : kIconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = outDir / name / "apps";
        std::filesystem::create_directories(folder);
        writePng(folder / "thalorin.png", scaleDown(cut, square.side, size));
        std::cout << "wrote " << (folder / "thalorin.png").string() << '\n';
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// [SECTION] Main
// ---------------------------------------------------------------------------

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--icons") {
        try {
            makeIcons(argv[2], argv[3]);
        } catch (const std::exception& e) {
            std::cerr << argv[0] << ": " << e.what() << '\n';
            return 1;
        }
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-') {
        std::cerr << "usage: " << argv[0] << " <assets directory>\n"
                  << "       " << argv[0] << " --icons <render.png> <output directory>\n";
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path assets(argv[1]);
    try {
        const fs::path normalMaps = assets / "normalMaps";
        const fs::path noise = assets / "noise";
        fs::create_directories(normalMaps);
        fs::create_directories(noise);

        constexpr int kSize = 256;
        const TilingNoise coarse(8, 101), fine(16, 102), finest(32, 103);
        writePng(normalMaps / "bumps.png",
                 normalMap(HeightField(kSize,
                                       [&](double u, double v) {
                                           return bumpsHeight(coarse, fine, finest, u, v);
                                       }),
                           12));
        const TilingCells cells(8, 201);
        writePng(normalMaps / "cells.png",
                 normalMap(HeightField(
                               kSize, [&](double u, double v) { return cellsHeight(cells, u, v); }),
                           12));
        const TilingNoise warp(4, 301);
        writePng(normalMaps / "ridges.png",
                 normalMap(HeightField(
                               kSize, [&](double u, double v) { return ridgesHeight(warp, u, v); }),
                           6));
        writePng(
            normalMaps / "scales.png",
            normalMap(HeightField(kSize, [](double u, double v) { return scalesHeight(u, v); }),
                      10));

        writePng(noise / "random.png", randomVectors(64, 401));
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
