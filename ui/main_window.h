#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace kestrova {

class ErrorBox;
class FormLabel;

// The one window, INPT. Its controls are public, named as the handlers and texts refer to
// them; its slots are the event handlers, each bound to one control.
class TINPT : public QWidget {
  Q_OBJECT

 public:
  // Errors escaping an action are shown through errorBox, which must outlive the window.
  explicit TINPT(ErrorBox& errorBox, QWidget* parent = nullptr);

  // The gear box of a slot, 1 to 24: g1 to g24.
  QLineEdit* GearEntry(int slot) const;

  FormLabel* Label1;
  QLineEdit* Ldst;
  FormLabel* Label3;
  QLineEdit* errormax;
  FormLabel* Label4;
  QLineEdit* Reqd;
  FormLabel* Label5;
  QLineEdit* g1;
  QLineEdit* g2;
  QLineEdit* g3;
  QLineEdit* g4;
  QLineEdit* g5;
  QLineEdit* g6;
  QLineEdit* g7;
  QLineEdit* g8;
  QLineEdit* g9;
  QLineEdit* g10;
  QLineEdit* g11;
  QLineEdit* g12;
  QLineEdit* g13;
  QLineEdit* g14;
  QLineEdit* g15;
  QLineEdit* g16;
  QLineEdit* g17;
  QLineEdit* g18;
  QPushButton* Bt1;
  QPushButton* bt2;
  QPushButton* Bt3;
  QRadioButton* RadioButton2;
  QRadioButton* RadioButton1;
  QPushButton* Bt4;
  QCheckBox* CheckBox1;
  FormLabel* Label2;
  QPlainTextEdit* RESULTS;
  FormLabel* Label6;
  QLineEdit* KF;
  FormLabel* KFlabel;
  QPushButton* Loadgearset;
  QPushButton* Savegearset;
  QLineEdit* g19;
  QLineEdit* g20;
  QLineEdit* g21;
  QLineEdit* g22;
  QLineEdit* g23;
  QLineEdit* g24;

 public slots:
  void Bt1Click();
  void bt2Click();
  void Bt3Click();
  void Bt4Click();
  void LoadgearsetClick();
  void SavegearsetClick();
  void CheckBox1Click();
  void RadioButton1Click();
  void RadioButton2Click();
  void Label3DblClick();
  void KFlabelDblClick();

 private:
  QWidget* CreateClientArea();
  void CreateControls(QWidget* client);
  void SetTabOrder();
  void BindHandlers();
  // Runs an action; an error escaping it ends the action and goes to the error box.
  void ReportErrors(const std::function<void()>& action);

  ErrorBox& errorBox_;
};

}  // namespace kestrova
