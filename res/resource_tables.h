#pragma once

#include "platform/framework/resources.h"

// The tables marovane-rc compiles from marovane.rc at build time (the library `resources`); the
// application object hands them to the framework.
extern const ResourceTables kProgramResources;
