#include "output/TProgresso.h"
