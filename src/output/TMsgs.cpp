#include "output/TMsgs.h"
