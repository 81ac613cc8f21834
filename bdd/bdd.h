// Everything a user of the decision-diagram engine needs.
#pragma once

#include "bdd/handle.h"
#include "bdd/manager.h"
#include "bdd/node.h"
#include "bdd/tdd.h"
