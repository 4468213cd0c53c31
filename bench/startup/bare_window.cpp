// The floor of our stack: a bare Qt 6 window showing one Japanese label in the game's
// face, to compare the game's start-up time and memory with.
#include <QApplication>
#include <QFont>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel label(QStringLiteral("熟語落下"));
  QFont font;
  font.setFamilies({QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic")});
  font.setPixelSize(33);
  label.setFont(font);
  label.setFixedSize(763, 505);
  label.show();
  return QApplication::exec();
}
