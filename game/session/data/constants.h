#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// Fixed names and keys of the game. Texts are exact: they name scenes, resource folders,
// templates, colour keys and persistent-store keys.
struct Constants {
  Constants() = delete;

  static constexpr const char* MenuScene = "MenuScene";
  static constexpr const char* GameScene = "GameScene";

  // Folder prefixes of resource paths.
  struct ResourceKeys {
    static constexpr const char* DATA_FOLDER = "Data/";
    static constexpr const char* LEVELDATA_FOLDER = "LevelData/";
    static constexpr const char* PREFAB_FOLDER = "Prefabs/";
    static constexpr const char* GAME_ELEMENTS = "GameElements/";
    static constexpr const char* MATERIALS = "Materieals/";  // the content folder's spelling
    static constexpr const char* GAME_ELEMENTS_FOLDER = "Prefabs/GameElements/";
  };

  struct Game {
    static constexpr std::array<float, 3> xValuesOfVisual{0.0f, 0.0f, 0.0f};
    static constexpr std::size_t kNameCount = 159;
    // Player handles for display, in a fixed order.
    static const std::array<const char*, kNameCount> NAME_LIST;
  };

  // Keys of the colour and material services.
  struct Colors {
    static constexpr const char* RED = "Red";
    static constexpr const char* BLUE = "Blue";
    static constexpr const char* GREEN = "Green";
    static constexpr const char* PINK = "Pink";
    static constexpr const char* PURPLE = "Purple";
    static constexpr const char* ORANGE = "Orange";
    static constexpr const char* YELLOW = "Yellow";
    static constexpr const char* GREY = "Grey";
    static constexpr const char* WHITE = "White";
    static constexpr const char* BLACK = "Black";
    static constexpr const char* COLORFUL = "Colorful";
    static constexpr const char* COLORLESS = "Colorless";
    static constexpr const char* DEEPGREEN = "DeepGreen";
    static constexpr const char* DEEPBROWN = "DeepBrown";
    static constexpr const char* DEEPGREY = "DeepGrey";
    static constexpr const char* DEEPPINK = "DeepPink";
  };

  // Persistent-store keys of the sound settings.
  struct Audio {
    static constexpr const char* musicVolume = "musicVolume";
    static constexpr const char* sfxVolume = "sfxVolume";
    static constexpr float MaxVolume = 0.8f;
  };

  // Persistent-store keys of the score widgets.
  struct Metagame {
    static constexpr const char* StarsCollected = "GemsCollected";
    static constexpr const char* LastScore = "lastScore";
    static constexpr const char* BestScore = "bestScore";
  };

  // Template names of level elements.
  struct GameElementKeys {
    static constexpr const char* STARTLINE = "StartLine";
    static constexpr const char* FINISHLINE = "FinishLine";
    static constexpr const char* ENDBOARD = "Endstage";
    static constexpr const char* LAVAPUDDLE = "LavaPrefab";
    static constexpr const char* WATERPUDDLE = "PuddlePrefab";
    static constexpr const char* OBSTACLE3X3 = "Obstacle3x3";
    static constexpr const char* CUBE2x2x2 = "Obstacle2x2";
    static constexpr const char* OBSTACLES2 = "ObstacleS";
  };

  // Pacing of full-screen advertisements and their store keys. The game shows no
  // advertisements; the values are kept for a store build.
  struct VideAd {
    static constexpr std::int32_t FIRST_AD_LEVEL = 3;
    static constexpr std::int32_t LEVELS_BETWEEN_ADS = 2;
    static constexpr float MIN_SECONDS_BETWEEN_ADS = 45.0f;
    static constexpr const char* LAST_AD_TIME_KEY = "lastAdTime";
    static constexpr const char* ADS_SHOWN_KEY = "adsShown";
    static constexpr const char* NO_ADS_KEY = "noAds";
  };
};
