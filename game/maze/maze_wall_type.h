/*
 * Names a cell's four sides, numbered clockwise from north.
 */
#pragma once

enum class MazeWallType { North = 0, East = 1, South = 2, West = 3 };
