#pragma once

// Registers ObstacleViewController (obstacleData as a level-data record),
// ObstacleBlockCollider (the three speed values) and ObstacleGroupViewController.
void RegisterObstacleComponents();
