// Soil curves written at the end of the run: the printed p-y curves of the
// echo report and the section and p-y blocks of the curve export file. Main
// thread only, after the last analysis.
#pragma once

namespace karvo {

// Printed p-y curves (Table N of the echo report, records of the plot file)
// for every print request of the input. istat: run status, passed to the
// curve generators and never tested here.
void PYPRINT(int& istat);

// Curve export, one pile group g (1..NPILE) each: the block of section
// properties (kind 0) and the block of p-y curves (kind 1), as text or as
// unformatted records by the export option. istat as for PYPRINT.
void WRPSECT(int g, int& istat);
void WRPYCUR(int g, int& istat);

}  // namespace karvo
