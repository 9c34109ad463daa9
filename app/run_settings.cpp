/*
 * Defines the single global RunSettings, starting with an empty folder and log name.
 */
#include "app/run_settings.h"

RunSettings g_RunSettings = {};
