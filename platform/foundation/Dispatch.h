#pragma once
#include <functional>

// The main queue: both run on a later turn of RunLoop::main(), never inside the call.
void dispatch_async_main(std::function<void()> block);
void dispatch_after_main(double seconds, std::function<void()> block);
