// The status labels' refreshes; none of them shows or hides its label.
#include "app/form1.h"
#include "game/captions.h"
#include "ui/text.h"

void TForm1::ShowScore() { LblScore.SetCaption(game::ScoreCaption(Score[0], Score[Score[5]])); }

void TForm1::ShowSeikaiCount() { LblSeikaiCount.SetCaption(game::SeikaiCountCaption(SeikaiCount)); }

void TForm1::ShowTimeLeft() { LblTimeCount.SetCaption(game::TimeLeftCaption(Score[4])); }

void TForm1::ShowStage() { LblStage.SetCaption(u"Stage" + ui::IntToStr(Score[5])); }

void TForm1::ShowHighScore() { LblHighScore.SetCaption(ui::IntToStr(HighScore[Level]) + u" "); }
