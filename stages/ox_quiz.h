#pragma once
// The clock of the rabbit's O/X quiz: up to five questions, each against a clock shown by gauge
// images; when the time of question N runs out the scene's block "Time Over N" runs. Questions
// and answers live in the scene's flowchart, which calls the operations below.
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/flowchart.h"
#include "platform/ui/controls.h"

namespace zt {

class RabbitOXQuiz : public Behaviour {
public:
    Ref<Flowchart> flowchart;
    std::vector<Ref<Image>> timeGauges;
    std::vector<Ref<Button>> btnList;
    int quizNum = 0;
    float curTime = 0;
    float StartTIme = 0;

    void start() override;
    void update() override;
    Outcome<> checkContent() const override;

    void StartQuiz();
    void StopTimer();
    void TimeReturn();
    void BtnOff();
    void BtnOn();
    void Vibrate();
    void BGMOn();
    void OXSave();
    void RabbitOXClear();

    static void describe(ClassInfo<RabbitOXQuiz>& c);

private:
    void TimeOver();
    Sequence Tick();
    float second = 1.0f;
    bool isWrong = false;
    bool oxClear = false;
};

}  // namespace zt
