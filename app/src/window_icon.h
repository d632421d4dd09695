// The application's default window icon, compiled into the program.
#pragma once

#include "shell/shell.h"

namespace tarnwick::app {

// The 48 x 48 RGBA icon made from app/icons/icon.svg; views constant data.
shell::Icon window_icon();

}  // namespace tarnwick::app
