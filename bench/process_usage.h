// What the benches read about their own process: processor time and memory, one file per system.
#pragma once

// Processor time of every thread of the process (the renderer's own included): on a machine
// shared with other work it counts the frame's work, not the waiting for a core.
double processCpuMilliseconds();
double peakResidentMegabytes();
// Zero when the system does not tell.
long residentKilobytes();
