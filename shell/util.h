// The shell module util: every family of its services.
#pragma once

#include "shell/hotspot.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_props.h"
#include "shell/util_saved.h"
#include "shell/util_shift.h"
#include "shell/util_storage.h"
#include "shell/util_weather.h"
