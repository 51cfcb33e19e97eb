// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

// The duct as it will be built, beside the design's own chain: the
// acoustic mass of round sections with an end correction at each of the
// duct's two real ends, equal ducts in parallel, and the air's temperature.
// At the design's air (22.4 degrees C, where c = 344.6 m/s, the speed
// behind the constant 2363) and with 0.425 D at each end, a straight duct
// tunes exactly as the design's chain tunes it. Everything is worked out in
// double; the callers store what they keep.
namespace model {

// How the duct's ends meet the air, as the builder mounts it: the end
// correction of each end, times that end's diameter.
enum class DuctEnds {
  AsDesigned = 1,      // 0.425 D at each end: the design's 0.85 D shared out
  Flanged = 2,         // both ends flush in a wall
  FlangedAndFree = 3,  // the first section flush in the baffle, the other end free in the box
  Free = 4,            // both ends free
};
inline constexpr int FirstEnds = 1, LastEnds = 4;

// A flanged end's correction at its low-frequency limit, and an unflanged
// thin-walled pipe's (Levine and Schwinger): times the diameter.
inline constexpr double DesignEndCoefficient = 0.425;
inline constexpr double FlangedEndCoefficient = 0.4108;
inline constexpr double FreeEndCoefficient = 0.30665;

struct EndCoefficients {
  double First, Last;
};
EndCoefficients endCoefficients(DuctEnds ends);

// The air the tuning constant was worked out for.
inline constexpr double DesignTemperature = 22.4;    // degrees C
inline constexpr double DesignSpeedOfSound = 344.6;  // m/s
inline constexpr double CelsiusZero = 273.15;        // K

// The speed of sound in dry air at `celsius`, m/s: 344.6 at 22.4 degrees,
// as the square root of the absolute temperature.
double speedOfSound(double celsius);
// The tuning constant of a box of vb litres in that air: 2363 (c / 344.6)^2
// / vb, so that F^2 = K / M with M in mm^-1.
double tuningConstant(double celsius, double vb);

// A round section of the duct, mm.
struct Section {
  double D;
  double L;
};

// The acoustic mass of one duct, mm^-1: the sum of L / D^2 over its
// sections plus e_first / D_first + e_last / D_last for its two ends (the
// first and the last section). No section is 0 for an empty span.
double ductMass(std::span<const Section> sections, EndCoefficients ends);

// The tuning, Hz, of the box whose ducts have the mass m together (count
// equal ducts have the mass of one divided by count): sqrt(K / m).
double tuningOfMass(double k, double m);

// The first half-wave resonance of one duct's air column, Hz: c over twice
// its length with both ends corrected (lengths in m).
double firstPipeResonance(std::span<const Section> sections, EndCoefficients ends, double celsius);

// The mass, mm^-1, that tunes the box to f: K / f^2. The change from one
// mass to another, times D^2, is the length to add to a section of diameter
// D (times the count for equal ducts in parallel).
double massOfTuning(double k, double f);

}  // namespace model
