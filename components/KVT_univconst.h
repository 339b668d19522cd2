#pragma once
/// @file
/// The pack's universal constants unit. Nothing of it is used by the
/// progress bar, the colour selector or the demo; it exists so that programs
/// naming the unit still build.
