#pragma once
// The demo movies' sizes and colours, shared by the generator and the tests
// that recognise a movie by its colour.
#include "swfwriter.h"

namespace demomovies {

// mspace1 .. mspace12: one solid colour each, the number drawn in white.
inline constexpr swf::Rgb mspaceColour[12] = {
    {200, 30, 30},  {30, 140, 40}, {30, 60, 200},   {230, 200, 20},  {150, 40, 170}, {20, 170, 180},
    {240, 120, 20}, {120, 70, 30}, {240, 100, 170}, {100, 100, 100}, {130, 200, 40}, {20, 30, 90},
};
inline constexpr int mspaceWidth = 5340, mspaceHeight = 975;  // twips

// vtpro1: a dark banner with a light block moving along it.
inline constexpr swf::Rgb vtpro1Colour = {40, 40, 110};
inline constexpr int vtpro1Width = 3135, vtpro1Height = 375;

// VTPro2: frame 1 and frame 2 fill the stage with different colours.
inline constexpr swf::Rgb vtpro2Frame1 = {20, 120, 60};
inline constexpr swf::Rgb vtpro2Frame2 = {230, 120, 30};
inline constexpr int vtpro2Width = 1185, vtpro2Height = 1935;
inline constexpr double vtpro2FrameRate = 4;

// barbergraphic: red stripes on white that move sideways.
inline constexpr swf::Rgb barberStripe = {210, 20, 20};
inline constexpr swf::Rgb barberGround = {255, 255, 255};
inline constexpr int barberWidth = 15015, barberHeight = 120;

// Hostile movies for the tests, never asked for by the demo's pages.
// bomb.swf: a small CWS of one colour whose header declares 1 GB.
inline constexpr swf::Rgb bombColour = {250, 0, 250};
inline constexpr uint32_t bombDeclaredLength = 1u << 30;
// nested.swf: 5 000 sprites, each inside the one before.
inline constexpr int nestedLevels = 5000;

}  // namespace demomovies
