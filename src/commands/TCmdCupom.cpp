#include "commands/TCmdCupom.h"
