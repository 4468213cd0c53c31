// The main window of the game: every control, the two timers, the menu and the game
// state live here. Handler bodies are written in the folder of the subsystem they belong
// to (question bank, play, saved game, shell); this header is the one place they meet.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/form2.h"
#include "bank/dictionary_pack.h"
#include "game/board_keys.h"
#include "game/game_state.h"
#include "study/study.h"
#include "ui/file_io.h"
#include "ui/form.h"
#include "ui/ini_file.h"
#include "ui/platform.h"

namespace study {
class MissedIdiomsWindow;
class ProgressWindow;
}

class TForm1 : public ui::Form, public game::GameState {
 public:
  // The outer width of the window, its 763-px client plus a 3-px frame on each side.
  // Every horizontal placement of the game is computed from it.
  static constexpr int Width = 769;

  explicit TForm1(ui::Platform& platform);

  // Start-up, once, after the layout exists and before the window is first shown.
  void FormCreate();
  // The window closes with the default action; nothing is written here.
  // The window closes with the default action. What could not be written during the game
  // (a game clear's best scores, missed idioms) is written now, or the player hears why.
  void FormClose();
  // The program ends without its window (a signal, the display gone): the note in flight
  // and what waits are written as at a close, and what fails goes to standard error.
  void FinishWritesAtExit();
  bool EndingWithoutWindow = false;

  // Saved game: fills SaveRec and the best scores from the record file, if there is one.
  void ReadRecordFile();
  // The stamps of the record file as read at start-up (see save::RecordStamps): the saved
  // added question and review mark that belong to it are the ones a resume takes.
  std::optional<save::RecordStamps> RecordStampAtStart;

  // Question bank.
  void LoadTuikaMondai();
  void FillJukugo();
  void PickQuestion();
  void A1Click();
  // The dictionary's idioms: with 辞書の四字熟語 checked they follow the player's own added
  // questions in the Tuika arrays, undrawn; unchecked they leave them, the drawn flags of
  // every other entry and the counters kept. Done before each new question is drawn, so
  // that the question in play keeps its number. Nothing is read while unchecked.
  void FollowDictionaryChoice();
  void DictionaryItemClick();
  bank::DictionaryPack Pack;
  int OwnTuikaCount = 0;  // the player's own added questions, the first of the Tuika arrays

  // Play: question set-up, the player's input and the frame step.
  void StartQuestion();
  void FormMouseDown(ui::Control* Sender, ui::MouseButton Button, int X, int Y);
  void FormMouseMove(ui::Control* Sender, int X, int Y);
  void FormKeyDown(int Key);
  // Keyboard play, beside the described input: see keyboard_input.cpp.
  void PlayKeyDown(int Key, bool Repeated);
  void PlayKeyUp(int Key);
  void KeyTimerTimer();
  void FollowIta();
  void Timer1Timer();
  void Timer2Timer();
  // The board follows the pointer over one of the window's controls.
  void ImgItaMouseMove(ui::Control* Sender, int X, int Y);
  void ImgClearMouseMove(ui::Control* Sender, int X, int Y);
  void LblHanteiMouseMove(ui::Control* Sender, int X, int Y);
  void LblImiMouseMove(ui::Control* Sender, int X, int Y);
  void LblSeikaiMouseMove(ui::Control* Sender, int X, int Y);
  void LblStageMouseMove(ui::Control* Sender, int X, int Y);
  void LblYomiMouseMove(ui::Control* Sender, int X, int Y);
  void LblMsgMouseMove(ui::Control* Sender, int X, int Y);
  void LblScoreMouseMove(ui::Control* Sender, int X, int Y);
  void LblTimeCountMouseMove(ui::Control* Sender, int X, int Y);
  void LblSeikaiCountMouseMove(ui::Control* Sender, int X, int Y);
  void LblHighScoreMouseMove(ui::Control* Sender, int X, int Y);
  void Label2MouseMove(ui::Control* Sender, int X, int Y);
  void TofuImgMouseMove(ui::Control* Sender, int X, int Y);
  void TofuLblMouseMove(ui::Control* Sender, int X, int Y);

  // Shell: the title, the block width of a level, and the menu's own commands.
  void FormShow();
  void SetTofuWidth(int w);
  void N3Click();
  void N4Click();
  void H1Click();
  void Exit1Click();
  void Help2Click();
  void About1Click();

  // Saved game: the resume question at the title.
  void ResumeQuestion();
  void Restore();
  // The added question of a resumed game, from the INI file, into CurJukugo and the
  // meaning and reading labels.
  void ReadSavedAddedQuestion();
  // The resumed added question's texts were not in the INI file: the question shows the
  // stand-in idiom, which is no idiom to learn and never goes into the notebook.
  bool SavedTextsMissing = false;

  // Saved game.
  // Writes the live state to the record file (and the added question in play to the INI
  // file) and confirms. False, after an error box naming the file, when a write failed.
  bool SaveGame();
  void Save1Click();
  void FormCloseQuery(bool& CanClose);

  // What the game adds for learners (see study/study.h), met here at one call per event;
  // the bodies are in study_hooks.cpp.
  // Start-up: where the study files live, and what cut-short writes of them left behind.
  void PrepareStudy();
  // Every verdict, right or wrong, with the meaning and reading shown. Nothing is shown.
  // Its files are written once the verdict's frame is on the screen (StudyWriteTimer).
  void StudyVerdict(bool right);
  void StudyWriteTimerTimer();
  // A review game's question, when one is due: QNo, CurJukugo and the meaning and reading
  // labels, as PickQuestion and its caller would set them. False: the described draw.
  bool PickReviewQuestion();
  // The review mark of a saved game: put into the INI text with the record's stamp, and
  // read back at a resume.
  bool PutReviewMark(ui::IniText& ini, const std::string& stamp) const;
  void RestoreReviewMark();
  // What the study files could not take; told with the held notices, at a pause or a
  // stage's end, and in the study windows at once.
  void TellStudyTroubles();
  void TellFileTrouble(const study::FileTrouble& trouble);
  // まちがえた熟語, 復習 and 学習の記録 are enabled together, exactly when A1 is.
  void EnableStudyItems(bool on);
  void MissedIdiomsClick();
  void ReviewItemClick();
  // The 復習 item's caption with the count due today (when the ゲーム menu opens, and
  // whenever 復習 changes), and the title's line of it (while 復習 is checked and something
  // is due, until play starts). Our own line, centred in the band between the title's
  // banner and the board, where no control of the game is.
  void RefreshReviewCount();
  static constexpr std::u16string_view kReviewCaption = u"復習(&R)";
  bool TitleShowsReviewCount = true;
  // Our line over a question drawn from today's review list, in the band between the stage
  // and the score: 復習 2/6 while it falls, then when it comes back (次は3日後, もう一度,
  // 覚えた！); the answer that ends the list leaves 今日の復習おわり over the next question too.
  // Hidden with 復習 unchecked and at the title.
  void ShowReviewLine(const std::optional<study::ReviewPlace>& place);
  void HideReviewLine();
  bool ReviewLineAsked = false;  // the question in play was drawn from today's list
  bool ReviewLineEndHeld = false;  // the day's end word stays over the next question
  void ProgressItemClick();
  // At the close: what waits is written, or the player hears how much is lost.
  void WriteStudyAtClose();

  // The game clear's record: written at once, or, while another game holds the save lock,
  // kept to be written at the next save or the close.
  void WriteGameClearRecord();
  // Writes a kept game-clear record now; false when it still waits. What keeps it from
  // the file is told once, and again at the close (`atClose`), the last chance to write it.
  bool WriteWaitingRecord(int waitSteps, bool atClose);
  struct WaitingRecord {
    save::TSaveRec Image;              // as the clear made it
    std::optional<std::string> Over;   // the stamp of the record it replaces; none: no file
    bool Told = false;                 // the player has heard why it waits
  };
  bool WritingWaitingRecord = false;  // a box of that write is open: no second one meanwhile
  std::optional<WaitingRecord> GameClearWaiting;
  // How long a save waits for another game's save to end: 300 times 10 ms. A save holds
  // the lock for milliseconds; a game that holds it longer is stopped or hung.
  static constexpr int kSaveLockWaitSteps = 300;
  // A game clear waits no more than a frame or two, and writes its record later.
  static constexpr int kGameClearLockWaitSteps = 5;
  // How long a game clear waits for the game's own study writer, which holds the lock for
  // milliseconds; longer, it is waiting for another game's lock itself.
  static constexpr std::chrono::milliseconds kGameClearWriterWait{1000};
  // A box of the game's own, unless the save lock is held: then it waits for the lock
  // to be released.
  void Tell(std::u16string text);

  // Status labels.
  void ShowScore();
  void ShowSeikaiCount();
  void ShowTimeLeft();
  // "Stage" and the stage number; the best score of the current level and a blank.
  void ShowStage();
  void ShowHighScore();

  // Data files: each way the game uses a file of its folder, by relative name.
  std::string DataPath(std::string_view relativeName) const;
  // Where a file the player's game writes, or the player edits, lives: in the player's
  // own data folder for an installed game; beside the program otherwise, unless that
  // folder cannot be written and the data folder can. Without a folder of the player's,
  // the name it would have had there, to name in messages, never to open.
  std::string UserFilePath(std::string_view relativeName) const;
  // False for an installed game when no home folder is known: nothing of the player's is
  // read or written then.
  bool HasUserFolder() const { return !UserPath.empty(); }
  // Why a write fails without a folder of the player's, as a message shows it.
  static constexpr std::string_view kNoHomeFolder =
      "ホームフォルダーが見つからないため、保存する場所がありません（環境変数HOMEがなく、ユーザー情報にも登録がありません）";
  // Chooses that folder; called once at start-up.
  void ChooseUserPath();
  // Loads a picture into a control. A picture that cannot be loaded leaves the control
  // as it was and is reported on standard error; the caller's later steps still run.
  void LoadPictureFile(ui::Image& target, std::string_view relativeName);
  // A result picture into ImgClear: one that cannot be loaded leaves ImgClear empty, never
  // showing the previous result; otherwise as LoadPictureFile.
  void LoadResultPicture(std::string_view relativeName);
  void PlaySoundFile(std::string_view relativeName);
  // Hands a document to the desktop; when the desktop cannot open it, a notice names
  // the file's full path.
  void OpenDocument(std::string_view relativeName);
  void OpenDocumentAt(const std::string& path);
  // Notices that a document could not be opened which came while a stage was being played;
  // they are shown at the next pause or stage end, never over a falling block.
  std::vector<std::u16string> HeldNotices;
  // The document whose failure to open was told last.
  std::string OpenFailureTold;
  void ShowHeldNotices();

  ui::Platform& Env;
  // The folder of the files in UserFilePath, with a trailing "/": AppPath, or the game's
  // folder in the player's data folder; empty when there is none (see HasUserFolder).
  std::string UserPath;

  // Layout controls, bottom to top of the drawing order.
  ui::Image ImgTofu0{"ImgTofu0"};
  ui::Image ImgIta{"ImgIta"};
  ui::Label Label1;
  ui::Label LblStage;
  ui::Label LblImi;
  ui::Label LblSeikai;
  ui::Label LblHantei;
  ui::Label LblYomi;
  ui::Label LblMsg;
  ui::Image ImgHisan{"ImgHisan"};
  ui::Label LblScore;
  ui::Label LblTimeCount;
  ui::Image ImgClear{"ImgClear"};
  ui::Label LblBonus;
  ui::Image ImgRogo{"ImgRogo"};
  ui::Label LblSeikaiCount;
  ui::Label LblHighScore;
  ui::Label Label2;
  ui::Label LblLevel;
  ui::Label LblReviewToday;  // ours: today's reviews on the title screen (RefreshReviewCount)
  ui::Label LblReviewLine;   // ours: the review question's place, and what its answer did

  // The four tofu sprites, created by FormCreate and drawn over every layout control.
  std::array<std::unique_ptr<ui::Image>, 4> TofuImg;
  std::array<std::unique_ptr<ui::Label>, 4> TofuLbl;

  ui::Timer Timer1{"Timer1", 50};    // frame timer
  ui::Timer Timer2{"Timer2", 1000};  // stage clock
  // Moves the board while ← or → is held; off otherwise.
  ui::Timer KeyTimer{"KeyTimer", game::kBoardKeyPeriodMs};
  // Starts writing a verdict into the study files once its frame has been drawn: the
  // change takes a core for some 30 ms with a large record, which the verdict's repaint
  // would otherwise share. After a verdict the game waits for the player anyway.
  static constexpr unsigned kStudyWriteDelayMs = 100;
  ui::Timer StudyWriteTimer{"StudyWriteTimer", kStudyWriteDelayMs};

  ui::MenuItem G1{"G1", u"ゲーム(&G)"};
  ui::MenuItem N3{"N3", u"やさしい(&E)"};
  ui::MenuItem N4{"N4", u"むずかしい(&D)"};
  ui::MenuItem N5{"N5", u"-"};
  ui::MenuItem Save1{"Save1", u"保存(&S)"};
  ui::MenuItem H1{"H1", u"ヒントの表示(&H)"};
  ui::MenuItem N1{"N1", u"-"};
  ui::MenuItem Exit1{"Exit1", u"終了(&E)"};
  ui::MenuItem A1{"A1", u"問題の追加(&A)"};
  ui::MenuItem Help1{"Help1", u"ヘルプ(&H)"};
  ui::MenuItem Help2{"Help2", u"ヘルプ(&H)"};
  ui::MenuItem N2{"N2", u"-"};
  ui::MenuItem About1{"About1", u"バージョン情報(&V)"};
  // In G1, after H1, in this order; enabled exactly when A1 is (DictionaryItem only when
  // this build's dictionary pack is there).
  ui::MenuItem MissedIdiomsItem{"MissedIdiomsItem", u"まちがえた熟語(&M)"};
  ui::MenuItem ReviewItem{"ReviewItem", std::u16string(kReviewCaption)};
  ui::MenuItem ProgressItem{"ProgressItem", u"学習の記録(&L)"};
  ui::MenuItem DictionaryItem{"DictionaryItem", u"辞書の四字熟語(&J)"};

  // The About window, made when it is first opened: measuring its texts loads fonts
  // that nothing on the main window uses, so none of it is on the way to the first paint.
  TForm2& Form2();

  study::Study Study;
  // Show the study windows modally; the front end sets them. Without them the menu
  // items only write what waits.
  std::function<void(study::MissedIdiomsWindow&)> ShowMissedIdiomsWindow;
  std::function<void(study::ProgressWindow&)> ShowProgressWindow;

 private:
  std::unique_ptr<TForm2> form2_;

  // Whether the keys may move the board now; one step of it (dir -1 or +1).
  bool BoardKeysMove() const;
  void StepBoard(int dir);
  bool BoardKeyLeftHeld = false;
  bool BoardKeyRightHeld = false;
  // Whether a block fell when the hold began: the hold ends when that changes.
  bool BoardKeysFalling = false;

  void CreateSprites();
  void WireEvents();
  // Centres sprite i's character on its block: left by the measured width, top 7 below.
  void PlaceTofuLabel(int i);
  void PlayStep();
  void Crash(int i, int j);
  void Miss(int i);
  // The crumbled block where sprite i was, the right idiom with its reading and meaning,
  // and the points lost.
  void ShowCrumbled(int i);
  void Land(int i);
  void LosePoints();
  void EndStageOverDisplay();
  // Moves the board under the pointer over `reference`; false while the clock stands.
  bool BoardFollows(const ui::Control& reference, int x);
  void NewGameSetup();
  void TitleFrame();
  void TitleEnd();
  void SwitchLevel(int level);
  // The level's check mark, its name in LblLevel and its block width.
  void ShowLevel(int level);
  // The items usable only while no stage is being played: A1, Help1, N3 and N4.
  void EnableOffPlayMenus(bool on);
  void StageEnd();
  void RecordBlinkStep();
  // Runs `write` under the folder's save lock, waiting up to `waitSteps` times 10 ms for
  // another game's; the boxes it asks for are shown once the lock is released (only on
  // standard error when not `tellFailures`). False when the lock was busy all the while (an
  // error box naming the record when `tellBusy`), or when `write` failed.
  bool UnderSaveLock(int waitSteps, bool tellBusy, const std::function<bool()>& write, bool tellFailures = true);
  bool SaveLockHeld = false;
  // While set, a write error goes to standard error only (a retry of what was told);
  // every other box is shown as always.
  bool QuietWriteErrors = false;
  int WriteErrorsTold = 0;
  std::vector<std::u16string> BoxesAfterLock;
  // After a save whose record has landed: the INI's kept question of the record replaced
  // goes, so that the file holds the saved question and its stamp alone.
  void ForgetPreviousQuestion();
  // The record file's bytes as they are on disk now; nothing when there is none to read.
  std::optional<std::string> RecordOnDisk() const;
  // Takes the higher best score of each level from the record on disk, into the game and
  // the image.
  void MergeBestScores(const std::optional<std::string>& onDisk);
  // Replaces the record file with the image (SaveRec, or the one given); false after an
  // error box.
  bool ReplaceRecordFile();
  bool ReplaceRecordFileWith(const save::TSaveRec& rec);
  // Writes the added question in play to the INI file, stamped with the image's record,
  // keeping the question of the record on disk; false after an error box. Without an
  // added question in play, only a review mark to put or take away changes the file, and
  // a file that cannot take it fails nothing: the reason goes into *markLost.
  bool WriteSavedQuestion(const std::optional<std::string>& onDisk, bool withQuestion, std::string* markLost);
  // The record file was there at start-up but could not be read: before the first write
  // it is kept aside under a name of its own, and the player is told.
  bool RecordUnreadable = false;
  void ShowWriteError(const std::string& path, const std::string& reason);
  // The player's file could not be read and now goes by the name keptAs.
  void ShowKeptAside(const std::string& path, const std::string& keptAs);
  void TitleScreenLabels();
};
