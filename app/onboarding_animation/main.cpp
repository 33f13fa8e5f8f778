// Writes the welcome page's animated background, drawn by the application's
// own renderer, to the file named on the command line.
#include <fstream>
#include <iostream>
#include <string>

#include "shell/onboarding/OnboardingAnimation.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: onboarding_animation OUTPUT.gif\n";
        return 2;
    }
    std::string error;
    const auto gif = OnboardingAnimation::gifData(&error);
    if (!gif) {
        std::cerr << "onboarding_animation: " << error << "\n";
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(gif->data()), static_cast<std::streamsize>(gif->size()));
    if (!out.flush()) {
        std::cerr << "onboarding_animation: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
