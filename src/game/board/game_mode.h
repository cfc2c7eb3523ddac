#pragma once
// How a new cube's number is drawn: Link follows the neighbours, Top is uniform up to the ceiling.
enum class GameMode { Link = 0, Top = 1, Max = 2 };
