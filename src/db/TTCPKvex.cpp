#include "db/TTCPKvex.h"
