#pragma once

#include <chrono>

// How long the views' animations run. The program keeps these lengths; tests shorten them, so
// that they wait for what an animation leads to rather than for the animation. A view takes the
// lengths current when it is made.
struct AnimationTimes
{
    // A new picture fading in over the one before.
    std::chrono::milliseconds crossFade{1600};
    // The wallpaper note's spring, sliding in or out and reshaping.
    std::chrono::milliseconds note{1000};
    // The headline fading in or out with the view mode.
    std::chrono::milliseconds headlineFade{300};

    static const AnimationTimes &current();
    static void setCurrent(const AnimationTimes &times);
};
