#pragma once

// A developer's check of the profile record's path: fixed sample figures
// written into the signed-in user's record as a usage sync would write them.
// The application never makes one; it overwrites the user's real figures.
class DrivlosTester {
public:
    // Reads the profile, puts the sample figures in and writes it back; with
    // nobody signed in nothing happens.
    void test();
};
