// The input help of the input forms (the task description form, the table
// editors, the monthly climate): the help of the focused field with the
// values to take over (ShowFieldHelp), the choice of a topic among those of
// the form's fields (ChooseHelpTopic) and the filling of the help window's
// two value lists (FillHelpValues).
//
// A field's help topic is the number in its dynamic property "Tag" (a
// text; empty: no help). Each form describes itself in an InputHelpForm:
// its first step (storing its data before anything reads the task files),
// its tagged controls in the order the topic choice walks them, its message
// texts and the width its topic numbers are read with.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

namespace kv {

class frmHELP;

// Texts of the messages: the help file missing (three parts), and a topic
// that the file does not hold.
struct InputHelpMessages {
    int missingStart, missingEnd, cannotShow, damaged;
};
inline constexpr InputHelpMessages kInputHelpMessages{2000, 2001, 2002, 2033};
inline constexpr InputHelpMessages kMonthlyHelpMessages{766, 767, 768, 823};

enum class TopicWidth { Long, Integer };  // 32-bit or 16-bit topic numbers

struct InputHelpForm {
    QWidget* form = nullptr;
    std::function<void()> save;                        // the form's first step
    std::function<std::vector<QWidget*>()> controls;   // tagged controls, control order
    InputHelpMessages messages = kInputHelpMessages;
    TopicWidth width = TopicWidth::Long;
    // A form that shows many rows through one set of widgets (a paged
    // editor) names, of the controls of one topic, the one showing the field
    // of the topic the user was in last, as it keeps that for its rows; null
    // when that field is not shown now (its row is on another page) or none
    // has been in use. Empty: the focused control of the topic, else the
    // order kept on the widgets by RememberFocusedFields, for a form whose
    // widgets always show the same fields.
    std::function<QWidget*(const std::vector<QWidget*>& topicControls)> lastUsedOf;
};

// The topic number of a Tag; false for an empty Tag, one that is no whole
// number, or one beyond the width.
bool HelpTopicOfTag(const QString& tag, TopicWidth width, int32_t& topic);
// The element index of a control of a control array ("txtT_3" -> 3), -1
// for a control that belongs to no array.
int ControlArrayIndexOf(const QWidget* control);

// Keeps, from now on, the order in which the form's tagged fields take the
// focus, for ChooseHelpTopic. Called once by a form that offers the topic
// choice and whose widgets always show the same fields (a paged editor keeps
// the order by its rows instead: InputHelpForm::lastUsedOf).
void RememberFocusedFields(QWidget& form);

// The help of the form's focused control. The form's data are stored first
// in every case. True when the help window was shown.
bool ShowFieldHelp(const InputHelpForm& form);
// The topic list of the form's fields. A chosen topic that only explains
// moves the focus to its first field (the first row's of a row array) and
// opens its help. A topic with values opens the help of the topic's field
// the user is in or was in last, and the value taken over goes into that
// field only; where none of the topic's fields has been in use, or that
// field is not shown now (a paged editor's row on another page, a tab not
// shown) or is disabled, the help shows the values and writes nothing. True
// when a dialog was shown.
bool ChooseHelpTopic(const InputHelpForm& form);
// Fills lstHelp (descriptions) and lstValue (values) of the loaded help
// window from its current record: the fields hl1 ... hl46 in turn, each
// "value description", up to the first "*" (or an empty field). A value is
// listed with the system's decimal separator (the database's point
// rewritten, its digits as stored), as the forms show numbers.
void FillHelpValues(frmHELP& dialog);

}  // namespace kv
