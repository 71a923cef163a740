#include "access/TUsuario.h"
