// Start-up: light 0, the material colours and the loading sequence with its console lines.
#pragma once

extern float lightPosition[4];

void loadResources();
void setUpLight();
