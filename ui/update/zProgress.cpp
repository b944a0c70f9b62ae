// SPDX-License-Identifier: GPL-3.0-or-later
#include "zProgress.h"

#include "ProgForm.h"
#include "texts/UserTexts.h"

#include <QApplication>
#include <QEventLoop>
#include <QIcon>
#include <QKeyEvent>
#include <QProgressBar>

namespace wt {

namespace {

// The samples are built on the first close that plays them and are kept for the rest of the
// program.
const std::vector<int16_t>& Chime() {
    static const std::vector<int16_t> samples = MakeFinishChime();
    return samples;
}

// A standard bar shows a zero range as a busy animation; show it as an empty bar instead.
void ShowOnBar(QProgressBar* bar, const BarValue& v) {
    // Example: max 0 or -5 gives range 0..1 with value 0, an empty bar; max 50 with value 20 is
    // shown as is.
    bar->setRange(0, v.max > 0 ? v.max : 1);
    bar->setValue(v.max > 0 ? v.value : 0);
}

}  // namespace

TzProgress::TzProgress(QWidget* owner, QObject* parent)
    : QObject(parent),
      owner_(owner),
      color_(QApplication::palette().color(QPalette::ToolTipBase)),
      dialogs_(&ui::QtDialogs()),
      sound_(std::make_shared<NullSoundOutput>()) {
    font_ = QApplication::font();
    closeTimer_.setSingleShot(true);
    // One timer serves both closes: 100 ms after a full deciding bar, and 1000 ms after a
    // confirmed cancel.
    connect(&closeTimer_, &QTimer::timeout, this, [this] { DoClose(); });
}

TzProgress::~TzProgress() {
    // Set before DoClose, so closing during destruction neither re-enables the owner nor plays the
    // chime, and the destroyed handler skips ReleaseOwner.
    destroying_ = true;
    DoClose();
}

TProgForm* TzProgress::Window() const { return form_; }

void TzProgress::SetProgressBarCount(int count) { barCount_ = NormalizeBarCount(count); }

QString TzProgress::ShownTitle() const {
    return title_.isEmpty() ? QApplication::applicationDisplayName() : title_;
}

QPixmap TzProgress::IconPixmap() const {
    // An index outside the list falls through to Picture, then to the window icon.
    if (!imageList_.isEmpty() && imageIndex_ >= 0 && imageIndex_ < imageList_.size()) return imageList_[imageIndex_];
    if (!picture_.isNull()) return picture_;
    // The program's icon is its main window's (the application has none of its own), and the
    // owner's window icon falls back to the application's.
    const QIcon icon = owner_ ? owner_->window()->windowIcon() : QApplication::windowIcon();
    return icon.pixmap(32, 32);
}

void TzProgress::SetTitle(const QString& title) {
    if (title == title_) return;
    title_ = title;
    // After a cancel the window is no longer updated, but the new value is still kept for the next
    // window.
    if (form_ && !cancelled_) {
        form_->SetTexts(ShownTitle(), prompt_);
        form_->Arrange(owner_);
    }
}

void TzProgress::SetPrompt(const QString& prompt) {
    if (prompt == prompt_) return;
    prompt_ = prompt;
    if (form_ && !cancelled_) {
        form_->SetTexts(ShownTitle(), prompt_);
        form_->Arrange(owner_);
    }
}

void TzProgress::SetImageIndex(int index) {
    imageIndex_ = index;
    if (form_ && !cancelled_) form_->SetIcon(IconPixmap());
}

void TzProgress::SetMax(int value) {
    const bool changed = value != max_;
    max_ = value;
    if (changed && form_ && !cancelled_) {
        mainShown_.SetMax(max_);
        ShowOnBar(form_->MainBar(), mainShown_);
    }
}

void TzProgress::SetTopMax(int value) {
    const bool changed = value != topMax_;
    topMax_ = value;
    if (changed && form_ && !cancelled_) {
        topShown_.SetMax(topMax_);
        ShowOnBar(form_->TopBar(), topShown_);
    }
}

void TzProgress::SetPosition(int value) {
    // An unchanged position returns early, without polling input or redrawing.
    const bool changed = value != position_;
    position_ = value;
    if (!changed || !form_ || cancelled_) return;
    Advance();
}

void TzProgress::SetTopPosition(int value) {
    const bool changed = value != topPosition_;
    topPosition_ = value;
    if (!changed || !form_ || cancelled_) return;
    // With two bars the top bar decides closing, so Advance moves both and checks it; with one bar
    // the top value is only redrawn when Set reports a change.
    if (barCount_ == 2) {
        Advance();
    } else if (topShown_.Set(topPosition_)) {
        ShowOnBar(form_->TopBar(), topShown_);
    }
}

// Moves both bars to the stored positions after looking for an Esc press; with AutoClose a full
// deciding bar starts the 100 ms close timer.
void TzProgress::Advance() {
    // Polling may run the event filter, which is how an Esc press sets escPending_.
    PollInput();
    if (escPending_ && enableCancel_) AskCancel();
    // Checked again because the cancel question or the processed events may have cancelled or
    // closed the window.
    if (!form_ || cancelled_) return;

    if (mainShown_.Set(position_)) ShowOnBar(form_->MainBar(), mainShown_);
    if (topShown_.Set(topPosition_)) ShowOnBar(form_->TopBar(), topShown_);

    const BarValue& deciding = barCount_ == 2 ? topShown_ : mainShown_;
    if (autoClose_ && deciding.Full()) closeTimer_.start(100);
}

// Lets the GUI thread handle what is pending (painting, and an Esc press, which the event filter
// takes), at most once per poll interval so that a tight loop stays cheap.
void TzProgress::PollInput() {
    // Example with the default 25 ms: calls at 0, 10, 20 and 30 ms process events at 0 and 30
    // only. The first call always processes, since lastPoll_ is reset to the zero time point.
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPoll_ < pollInterval_) return;
    lastPoll_ = now;
    QCoreApplication::processEvents();
}

bool TzProgress::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees key presses for the whole application. It ignores them while the question
    // box is open, so an Esc in that box is not taken.
    if (event->type() == QEvent::KeyPress && form_ && enableCancel_ && !cancelled_ && !asking_) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only a bare Esc counts; Shift+Esc and other keys pass through. Returning true swallows
        // the press.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            escPending_ = true;
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TzProgress::AskCancel() {
    escPending_ = false;
    if (asking_) return;
    // Cancelling is the default; OnCancel can veto it before any question is asked.
    bool cancel = true;
    if (OnCancel) OnCancel(this, cancel);
    if (!cancel || !form_) return;
    asking_ = true;
    const bool yes = dialogs_->AskYesNo(form_, ui::MessageKind::Confirmation,
                                        QString::fromUtf8(texts::kCancelProcessQuestion),
                                        QApplication::applicationDisplayName());
    asking_ = false;
    // form_ is a guarded pointer and may have been cleared while the question box ran its own
    // event loop.
    if (yes && form_) {
        cancelled_ = true;
        // Once cancelled_ is set, every setter stops updating the window until the timer closes it
        // a second later.
        closeTimer_.start(1000);
    }
}

void TzProgress::CreateWindow() {
    // Each new window starts at position 0, while the max values carry over from earlier settings.
    position_ = 0;
    topPosition_ = 0;
    cancelled_ = false;
    escPending_ = false;
    lastPoll_ = {};
    form_ = new TProgForm(*this);
    // This handler also runs for the delete in DoClose. It resets imageIndex_ to -1, so a later
    // window shows Picture or the owner's icon unless SetImageIndex is called again.
    connect(form_, &QObject::destroyed, this, [this] {
        if (!destroying_) ReleaseOwner();
        imageIndex_ = -1;
    });
    mainShown_ = BarValue{max_, 0};
    topShown_ = BarValue{topMax_, 0};
    ShowOnBar(form_->MainBar(), mainShown_);
    ShowOnBar(form_->TopBar(), topShown_);
    form_->SetTexts(ShownTitle(), prompt_);
    form_->SetIcon(IconPixmap());
    form_->Arrange(owner_);
    // The filter is removed again in DoClose.
    qApp->installEventFilter(this);
}

void TzProgress::ShowProgress() {
    // A second call only re-shows the existing window; positions and the owner's state are left
    // alone.
    if (form_) {
        if (!form_->isVisible()) form_->show();
        return;
    }
    if (OnBeforeShow) OnBeforeShow(this);
    CreateWindow();
    // The owner stays disabled until ReleaseOwner, which runs on close or when the form is
    // destroyed.
    if (owner_) owner_->setEnabled(false);
    form_->show();
    if (OnShow) OnShow(this);
}

void TzProgress::Execute() {
    if (form_) return;
    if (OnBeforeShow) OnBeforeShow(this);
    CreateWindow();
    form_->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    connect(form_, &QObject::destroyed, &loop, &QEventLoop::quit);
    // The zero timer runs OnExecute inside loop.exec(), after the window shows. The close that
    // follows deletes the form, whose destroyed signal quits the loop.
    QTimer::singleShot(0, this, [this] {
        if (OnExecute) OnExecute(this);
        QTimer::singleShot(1, this, [this] { CloseProgress(); });
    });
    form_->show();
    if (OnShow) OnShow(this);
    loop.exec();
}

void TzProgress::CloseProgress() { DoClose(); }

void TzProgress::ReleaseOwner() {
    if (owner_) owner_->setEnabled(true);
}

void TzProgress::DoClose() {
    // DoClose can be reached from CloseProgress, the close timer and the destructor; only the
    // first call with a window does anything.
    if (!form_) return;
    closeTimer_.stop();
    TProgForm* form = form_;
    // form_ is cleared before hiding and deleting, so re-entrant calls and setters see no window.
    form_ = nullptr;
    qApp->removeEventFilter(this);
    if (!destroying_) ReleaseOwner();
    form->hide();
    if (finishSound_ && !destroying_ && sound_) sound_->PlayAsync(Chime(), kFinishChimeRate);
    if (cancelled_ && OnCanceled) OnCanceled(this);
    // The delete fires the destroyed handler connected in CreateWindow; AfterClose runs only after
    // the window is gone.
    delete form;
    if (AfterClose) AfterClose(this);
}

}  // namespace wt
