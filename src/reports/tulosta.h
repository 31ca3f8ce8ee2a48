#pragma once
// Report printing: printer orientation.

// Landscape pages: to the landscape printer of the printer settings when one is chosen there,
// else the current printer turned to landscape.
void AsetaTulostusVaakasuuntaan();
