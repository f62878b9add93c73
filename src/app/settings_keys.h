#pragma once
// The names under which the system keeps its preferences in the settings store. Every subsystem uses
// these constants instead of spelling a key again, so a typo cannot create a second, silent key.
namespace plakio::keys {

// Launch and first run.
inline constexpr char HasLaunchedOnce[] = "HasLaunchedOnce";
inline constexpr char FirstWarning[] = "FirstWarning";
inline constexpr char openSimpleScreen[] = "openSimpleScreen";
inline constexpr char projectBackgroundColor[] = "projectBackgroundColor";
inline constexpr char showFirstTimeZoomInfo[] = "showFirstTimeZoomInfo";
inline constexpr char BrushTagValue[] = "BrushTagValue";

// Prompts of the shell.
inline constexpr char rateValueCounter[] = "rateValueCounter";
inline constexpr char moreAppsValue[] = "moreAppsValue";
inline constexpr char ShowMoreApps[] = "ShowMoreApps";

// Editor, quick actions, panels and tips.
inline constexpr char isStartedEditing[] = "isStartedEditing";
inline constexpr char openCameraScreen[] = "openCameraScreen";
inline constexpr char AnimateView[] = "AnimateView";
inline constexpr char ShowKeyboardInfoOnce[] = "ShowKeyboardInfoOnce";
inline constexpr char ShowSwipeInfoOnce[] = "ShowSwipeInfoOnce";
inline constexpr char downloaded[] = "downloaded";
inline constexpr char NAVIGATE_TO_DRAW[] = "NAVIGATE_TO_DRAW";
inline constexpr char CopyPremadeDesignsOneTime[] = "CopyPremadeDesignsOneTime";
inline constexpr char ColorBrushBool[] = "ColorBrushBool";
inline constexpr char BRUSH_PATTERN_IMAGE_NAME[] = "BRUSH_PATTERN_IMAGE_NAME";

// Tool settings.
inline constexpr char DRAWING_COLOR1_RED[] = "DRAWING_COLOR1_RED";
inline constexpr char DRAWING_COLOR1_GREEN[] = "DRAWING_COLOR1_GREEN";
inline constexpr char DRAWING_COLOR1_BLUE[] = "DRAWING_COLOR1_BLUE";
inline constexpr char DRAWING_COLOR1_ALPHA[] = "DRAWING_COLOR1_ALPHA";
inline constexpr char DRAWING_COLOR2_RED[] = "DRAWING_COLOR2_RED";
inline constexpr char DRAWING_COLOR2_GREEN[] = "DRAWING_COLOR2_GREEN";
inline constexpr char DRAWING_COLOR2_BLUE[] = "DRAWING_COLOR2_BLUE";
inline constexpr char DRAWING_COLOR2_ALPHA[] = "DRAWING_COLOR2_ALPHA";
inline constexpr char DRAWING_LINE_WIDTH[] = "DRAWING_LINE_WIDTH";
inline constexpr char DRAWING_TRANSPARENCY[] = "DRAWING_TRANSPARENCY";
inline constexpr char DRAWING_TOOL[] = "DRAWING_TOOL";

// Addresses the shell opens. Ours, so that a build for another maker changes a setting, not code.
inline constexpr char FeedbackMailAddress[] = "FeedbackMailAddress";
inline constexpr char MoreAppsPageAddress[] = "MoreAppsPageAddress";

// The desktop window, as it was when the application last closed. Ours, like the addresses above.
inline constexpr char WindowGeometry[] = "WindowGeometry";
inline constexpr char WindowMaximized[] = "WindowMaximized";

// The folder the last export was saved into, where the next save dialog opens. Ours.
inline constexpr char ExportFolder[] = "ExportFolder";
// The folder the last imported photo came from, where the photo library opens next. Ours.
inline constexpr char PhotoFolder[] = "PhotoFolder";

} // namespace plakio::keys
