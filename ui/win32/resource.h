#pragma once
// Resource ids, shared by kestrelon.rc and the code that loads the resources.

#define IDI_KESTRELON 1
#define IDB_LOGO 101
// The display face of the logo text, a TrueType file in the program.
#define IDR_DISPLAY_FONT 201
