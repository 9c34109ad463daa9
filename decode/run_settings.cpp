/*
 * Defines the one zero-initialised settings instance that the program shares.
 */
#include "decode/run_settings.h"

RunSettings g_RunSettings = {};
