#include "output/TEmail.h"
