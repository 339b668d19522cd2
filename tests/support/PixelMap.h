#pragma once
// Pixel maps for tests: a surface region rendered as rows of legend characters,
// compared whole against an expected picture.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <Graphics.h>

namespace kvt::test {

// Reads W x H pixels of Canvas at (X, Y). A pixel whose colour is in Legend
// shows as its character, any other as '?'.
inline std::vector<std::string> pixelMap(TCanvas* Canvas, int X, int Y, int W, int H,
                                         const std::map<TColor, char>& Legend)
{
    std::vector<std::string> rows;
    for (int y = Y; y < Y + H; ++y) {
        std::string row;
        for (int x = X; x < X + W; ++x) {
            auto it = Legend.find(Canvas->Pixels(x, y));
            row += it == Legend.end() ? '?' : it->second;
        }
        rows.push_back(row);
    }
    return rows;
}

inline std::string joined(const std::vector<std::string>& Rows)
{
    std::string s = "\n";
    for (const auto& r : Rows)
        s += r + "\n";
    return s;
}

} // namespace kvt::test

// Compares a pixel map with the expected rows and prints both when they differ.
#define EXPECT_PIXELS(actual, ...)                                                                                     \
    EXPECT_EQ(::kvt::test::joined(actual), ::kvt::test::joined(std::vector<std::string>{__VA_ARGS__}))
