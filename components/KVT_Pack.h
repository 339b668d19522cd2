#pragma once
// Makes every class of the pack known to stored definitions. Programs that
// name the pack's classes only in definitions call it once at start.
void RegisterKvtPack();
