// Services of run control that the other subsystems call.
#pragma once

#include "runctl/channels.h"
#include "runctl/fieldwriters.h"
#include "runctl/format_items.h"

namespace karvo {

// Run driver: runs the stages of one analysis under the status word.
void ANLDRV(int& istat);

// Input reader: reads the input data file into the model (readin.cpp).
void READIN(int& istat);
// Conversion of the input to internal units; sets NPILE (convin.cpp).
void CONVIN(int& istat);

// Unit-label block and along-pile column headings (unitlabels.cpp).
void UNITLB(const int& isys, const int& ikips);
void UNITHD(const int& ndim);

// Date header of the five report files (headers.cpp).
void DATTIM();

}  // namespace karvo
