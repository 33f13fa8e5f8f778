#pragma once

// Installs this library's text measuring, system fonts, image sizes and named
// images as the hooks the views ask through (TextMeasuring in platform/ui), so
// that labels size themselves with pango. The application calls it once at start; tests
// call it in their set-up. Calling it again changes nothing.
void installTextMeasurer();
