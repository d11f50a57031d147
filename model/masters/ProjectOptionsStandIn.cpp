/*
 * Defines the two shared globals, starting with every flag false and no sort key.
 */
#include "model/masters/ProjectOptionsStandIn.h"

RateStru RateInf;
SortStru SortGoodsMasterList;
