#include "db/TSQL.h"
