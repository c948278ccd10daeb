// Floating-point RGB images and their BMP, TIFF and JPEG writers.
#pragma once

#include <string>
#include <vector>

struct Rgb {
    double r = 0, g = 0, b = 0;
};
Rgb operator+(Rgb a, Rgb b);
Rgb operator*(Rgb a, double s);
Rgb operator*(Rgb a, Rgb b);
Rgb mix(Rgb a, Rgb b, double t);

// Row 0 is the row the game's image reader delivers first, so it lands at texture t = 0.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    Image(int w, int h);
    Rgb& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Rgb& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Bilinear lookup with wrap-around, in pixel units.
    Rgb sampleWrapped(double x, double y) const;
};

double clamp01(double v);
double smoothstep(double edge0, double edge1, double v);

// 24-bit uncompressed BMP with the 40-byte info header; row 0 is stored first (bottom-up file).
void writeBmp(const Image& image, const std::string& path);
// Baseline uncompressed RGB TIFF, one strip; row 0 is the top row.
void writeTiff(const Image& image, const std::string& path);
// JPEG through DevIL; row 0 is the top row.
void writeJpeg(const Image& image, const std::string& path, int quality);
