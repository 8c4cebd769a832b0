// The project's version string, given by the build (project(VERSION)).
#pragma once

#ifndef TANDOR_VERSION
#define TANDOR_VERSION "0.0.0"
#endif
