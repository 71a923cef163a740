#include "db/TCrypt.h"
