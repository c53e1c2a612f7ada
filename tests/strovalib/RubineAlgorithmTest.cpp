/*
 * Checks the Rubine matcher from the bottom up: single features of a drawing, the mean and sums of
 * products of one gesture, the common covariance matrix over the gestures, and finally the ranked
 * scores. Expected values are worked out by hand or recomputed from the trained gestures.
 * Preparing writes covarianceMatrix.csv into the working directory, so the tests that prepare an
 * algorithm first move to a scratch folder. Notices and scores go to standard output, which is
 * captured either to be examined or to keep it out of the test log.
 */
#include "TestSupport.h"

#include <Strova/NBestList.h>
#include <Strova/RubineAlgorithm.h>
#include <Strova/RubineFeatureCalculator.h>
#include <Strova/RubineGesture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace StrovaTest;
using Strova::Gesture;
using Strova::RubineFeature;

namespace {

// Lines of "covarianceMatrix.csv" split at ";"; every value must be followed by one.
std::vector<std::vector<double>> readCsv(const std::string& file)
{
    // A file that cannot be opened gives no rows, which the caller notices through its check of
    // the row count.
    std::ifstream in(file);
    std::vector<std::vector<double>> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<double> row;
        std::string::size_type start = 0;
        // For "1;2;" the separators are at 1 and 3, so "1" and "2" are read and start ends at 4,
        // the length of the line. Without the last ';' start would stay at 2 and the check below
        // would report the rest.
        for (std::string::size_type end; (end = line.find(';', start)) != std::string::npos;
             start = end + 1)
            row.push_back(std::stod(line.substr(start, end - start)));
        EXPECT_EQ(start, line.size()) << "text after the last ';' in: " << line;
        rows.push_back(row);
    }
    return rows;
}

// Flattens a result list to its gestures in rank order, so that positions can be looked up and
// compared.
std::vector<const Strova::Gesture*> order(const Strova::NBestList& list)
{
    std::vector<const Strova::Gesture*> gestures;
    for (const Strova::Score& s : list)
        gestures.push_back(s.getGesture());
    return gestures;
}

} // namespace

TEST(RubineFeatureCalculator, EveryFeatureOfAKnownDrawing)
{
    Example e;
    // The steps are (3, 4), (-3, 4) and (6, -1), so the path is 5 + 5 + sqrt(37) long. The
    // bounding box is 6 by 8 with a diagonal of 10, and the ends lie (6, 7) apart, which is
    // sqrt(85).
    e.setPoints(new Example::PointList(points({{0, 0}, {3, 4}, {0, 8}, {6, 7}})));
    Example other;
    other.setPoints(new Example::PointList(points({{0, 0}, {1, 1}, {2, 2}})));
    struct Case {
        int feature;
        double expected;
    };
    const double ends = std::sqrt(85.0);
    // This is the bend between the steps (3, 4) and (-3, 4): -3 * 4 - 3 * 4 = -24 over the dot
    // product -9 + 16 = 7. It is negative, so the absolute sum is expected as -turn.
    const double turn = std::atan(-24.0 / 7.0);
    // The initial angle is taken from the first to the third point, here straight along y, hence
    // sine 1 and cosine 0; the second point would give 0.8 and 0.6. The last two entries name no
    // feature and must yield 0.
    const std::vector<Case> cases = {
        {RubineFeature::INIT_ANGLE_SINE, 1.0},
        {RubineFeature::INIT_ANGLE_COSINE, 0.0},
        {RubineFeature::BOUNDING_BOX_DIAGONAL_LENGTH, 10.0},
        {RubineFeature::BOUNDING_BOX_DIAGONAL_ANGLE, std::atan2(8.0, 6.0)},
        {RubineFeature::ENDS_DISTANCE, ends},
        {RubineFeature::ENDS_ANGLE_SINE, 7.0 / ends},
        {RubineFeature::ENDS_ANGLE_COSINE, 6.0 / ends},
        {RubineFeature::PATH_LENGTH, 10.0 + std::sqrt(37.0)},
        {RubineFeature::TOTAL_ANGLE_TRAVERSED, turn},
        {RubineFeature::TOTAL_ABS_ANGLE_TRAVERSED, -turn},
        {RubineFeature::TOTAL_SQUARED_ANGLE_TRAVERSED, turn * turn},
        {11, 0.0},
        {-1, 0.0},
    };
    Strova::RubineFeatureCalculator calculator;
    EXPECT_EQ(calculator.calculate(), 0.0) << "no example";
    for (const Case& c : cases) {
        calculator.setFeature(static_cast<RubineFeature::FEATURE>(c.feature));
        // A value cached for another example must not leak into this one.
        calculator.setExample(&other);
        calculator.calculate();
        calculator.setExample(&e);
        EXPECT_NEAR(calculator.calculate(), c.expected, 1e-12) << "feature " << c.feature;
    }
}

// This order fixes the columns of the feature vectors and the rows and columns of the covariance
// matrices. The next test relies on it when it reads index 4 as the distance of the ends and index
// 7 as the path length.
TEST(RubineAlgorithm, FeatureOrderCosineBeforeSine)
{
    const std::vector<RubineFeature::FEATURE> expected = {
        RubineFeature::INIT_ANGLE_COSINE,
        RubineFeature::INIT_ANGLE_SINE,
        RubineFeature::BOUNDING_BOX_DIAGONAL_LENGTH,
        RubineFeature::BOUNDING_BOX_DIAGONAL_ANGLE,
        RubineFeature::ENDS_DISTANCE,
        RubineFeature::ENDS_ANGLE_COSINE,
        RubineFeature::ENDS_ANGLE_SINE,
        RubineFeature::PATH_LENGTH,
        RubineFeature::TOTAL_ANGLE_TRAVERSED,
        RubineFeature::TOTAL_ABS_ANGLE_TRAVERSED,
        RubineFeature::TOTAL_SQUARED_ANGLE_TRAVERSED};
    EXPECT_EQ(Strova::RubineAlgorithm().getFeatures(), expected);
}

TEST(RubineGesture, MeanAndUndividedSumsOfProducts)
{
    ExamplePool pool;
    Gesture lines("lines");
    // The path lengths 10, 20 and 30 have the mean 20 and the deviations -10, 0 and 10. Their
    // squares sum to 200, and dividing by the degrees of freedom would give 100 instead. On a
    // straight line the distance of the ends equals the path length, so the mixed entry is 200 as
    // well.
    for (double length : {10.0, 20.0, 30.0})
        lines.addExample(pool.make({{0, 0}, {length / 2, 0}, {length, 0}}));
    const Strova::RubineAlgorithm algorithm;
    // With true only the mean and the matrix remain and the single feature vectors are dropped.
    // With false, as for the input below, one row per example is kept.
    const Strova::RubineGesture trained(&lines, &algorithm.getFeatures(), true);
    const std::size_t path = 7;
    const std::size_t ends = 4;
    EXPECT_DOUBLE_EQ(trained.getMeanFeatureVector()[path], 20.0);
    EXPECT_DOUBLE_EQ(trained.getCovarianceMatrix()[static_cast<int>(path)][path], 200.0);
    EXPECT_DOUBLE_EQ(trained.getCovarianceMatrix()[static_cast<int>(ends)][path], 200.0);
    EXPECT_EQ(trained.getFeatureVectors().getRows(), 0);

    const Strova::RubineGesture input(&lines, &algorithm.getFeatures(), false);
    ASSERT_EQ(input.getFeatureVectors().getRows(), 3);
    EXPECT_DOUBLE_EQ(input.getFeatureVectors()[2][path], 30.0);
}

TEST(RubineAlgorithm, CommonCovarianceIsTheSumOverDegreesOfFreedom)
{
    // Must come before preparing, because the library writes the matrix to a relative path and
    // readCsv() below opens it by the same relative name.
    ScratchWorkingDirectory scratch;
    ExamplePool pool;
    const std::vector<SampleDrawing>& drawings = sampleDrawings();
    // The sample drawings come in runs of five per class, so index 5 is the first drawing of the
    // second class.
    Gesture first(drawings[0].className), second(drawings[5].className);
    for (int k = 0; k < 3; ++k) {
        first.addExample(pool.make(drawings[static_cast<std::size_t>(k)].points));
        second.addExample(pool.make(drawings[static_cast<std::size_t>(5 + k)].points));
    }
    Strova::RubineAlgorithm algorithm;
    algorithm.train(&first);
    algorithm.train(&second);
    testing::internal::CaptureStdout();
    algorithm.prepareForRecognition();
    const std::string printed = testing::internal::GetCapturedStdout();

    const std::vector<std::vector<double>> csv = readCsv("covarianceMatrix.csv");
    ASSERT_EQ(csv.size(), 11u);
    const Strova::Matrix2D<double>& a = algorithm.getRubineGestures()[0]->getCovarianceMatrix();
    const Strova::Matrix2D<double>& b = algorithm.getRubineGestures()[1]->getCovarianceMatrix();
    for (int i = 0; i < 11; ++i) {
        ASSERT_EQ(csv[static_cast<std::size_t>(i)].size(), 11u) << "line " << i;
        for (std::size_t j = 0; j < 11; ++j) {
            // Six examples less two gestures leave 4 degrees of freedom. The gestures' matrices
            // are undivided sums, so the division happens once, here.
            const double expected = (a[i][j] + b[i][j]) / 4.0;
            // The tolerance grows with the expected value, so small and large entries alike must
            // agree to about five digits, as the file holds rounded text.
            EXPECT_NEAR(csv[static_cast<std::size_t>(i)][j], expected,
                        1e-5 * std::fabs(expected) + 1e-300)
                << i << "," << j;
        }
    }
    // Four degrees of freedom cannot make eleven features regular.
    EXPECT_GT(algorithm.getRidge(), 0.0);
    EXPECT_NE(printed.find("RubineAlgorithm: the common covariance matrix is singular"),
              std::string::npos)
        << printed;
}

TEST(RubineAlgorithm, RegularCovarianceNeedsNoRidge)
{
    ScratchWorkingDirectory scratch;
    ExamplePool pool;
    std::vector<Gesture> gestures;
    const std::vector<SampleDrawing>& drawings = sampleDrawings();
    // The vector is filled completely before training starts. The algorithm refers to gestures by
    // address, and a later emplace_back could move them.
    for (std::size_t c = 0; c < 4; ++c)
        gestures.emplace_back(drawings[c * 5].className);
    Strova::RubineAlgorithm algorithm;
    for (std::size_t c = 0; c < 4; ++c) {
        // Four gestures with five examples each leave 20 - 4 = 16 degrees of freedom, enough for
        // eleven features. Preparing must then print nothing and add no ridge.
        for (std::size_t k = 0; k < 5; ++k)
            gestures[c].addExample(pool.make(drawings[c * 5 + k].points));
        algorithm.train(&gestures[c]);
    }
    testing::internal::CaptureStdout();
    algorithm.prepareForRecognition();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(algorithm.getRidge(), 0.0);
}

// Each gesture equals its own mean here, so all deviations are 0 and 3 - 3 = 0 degrees of freedom
// remain. The ridge has to carry the whole matrix, and the scores must still be finite and rank
// the obvious gesture first.
TEST(RubineAlgorithm, OneExamplePerGestureIsRegularisedNotGarbage)
{
    ScratchWorkingDirectory scratch;
    ExamplePool pool;
    Gesture right("right"), down("down"), loop("loop");
    right.addExample(pool.make({{0, 0}, {50, 0}, {100, 0}, {150, 0}}));
    down.addExample(pool.make({{0, 0}, {0, 50}, {0, 100}, {0, 150}}));
    loop.addExample(pool.make({{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}}));
    Strova::RubineAlgorithm algorithm;
    algorithm.train(&right);
    algorithm.train(&down);
    algorithm.train(&loop);
    testing::internal::CaptureStdout();
    algorithm.prepareForRecognition();
    const std::string printed = testing::internal::GetCapturedStdout();
    std::istringstream lines(printed);
    int regularised = 0;
    for (std::string line; std::getline(lines, line);)
        regularised += line.rfind("RubineAlgorithm:", 0) == 0;
    EXPECT_EQ(regularised, 1) << printed;

    Gesture input("input");
    input.addExample(pool.make({{5, 3}, {60, 4}, {110, 2}, {160, 3}}));
    testing::internal::CaptureStdout();
    ListPtr list(algorithm.recognize(&input));
    // recognize() prints its scores; they are read and dropped here. The capture has to end before
    // another one can start.
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(list->getNumberOfScores(), 3);
    for (const Strova::Score& s : *list)
        EXPECT_TRUE(std::isfinite(s.getScore()));
    EXPECT_EQ(list->getFirst().getGesture(), &right);
}

TEST(RubineAlgorithm, ScoresFirstExampleTiesInTrainingOrderAndPrintsEachScore)
{
    ScratchWorkingDirectory scratch;
    ExamplePool pool;
    const std::vector<SampleDrawing>& drawings = sampleDrawings();
    // "twin" has exactly the examples of "first": equal scores.
    Gesture first("first"), twin("twin"), third("third");
    for (std::size_t k = 0; k < 5; ++k) {
        // Both gestures hold the same Example objects, so their features agree to the last bit and
        // the tie is exact.
        Example* e = pool.make(drawings[k].points);
        first.addExample(e);
        twin.addExample(e);
        third.addExample(pool.make(drawings[10 + k].points));
    }
    Strova::RubineAlgorithm algorithm;
    algorithm.train(&third);
    algorithm.train(&first);
    algorithm.train(&twin);
    testing::internal::CaptureStdout();
    algorithm.prepareForRecognition();

    Gesture single("input"), pair("input");
    single.addExample(pool.make(drawings[40].points));
    pair.addExample(pool.make(drawings[40].points));
    // The second example is a drawing from the run "first" was trained with, so it would shift the
    // scores if recognize() used more than the first example.
    pair.addExample(pool.make(drawings[3].points));
    ListPtr one(algorithm.recognize(&single));
    ListPtr two(algorithm.recognize(&pair));
    std::istringstream printed(testing::internal::GetCapturedStdout());

    ASSERT_EQ(one->getNumberOfScores(), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(one->get(k).getScore(), two->get(k).getScore())
            << "only the first example counts";
        EXPECT_EQ(one->get(k).getGesture(), two->get(k).getGesture());
        // The score belongs to the gesture's averaged features, so there is no single example to
        // report.
        EXPECT_EQ(one->get(k).getExample(), nullptr);
    }
    const std::vector<const Gesture*> ranked = order(*one);
    const std::ptrdiff_t firstAt = std::find(ranked.begin(), ranked.end(), &first) - ranked.begin();
    const std::ptrdiff_t twinAt = std::find(ranked.begin(), ranked.end(), &twin) - ranked.begin();
    // Equal scores keep the training order, and "first" was trained directly before "twin".
    EXPECT_EQ(twinAt, firstAt + 1);

    std::vector<std::string> lines;
    for (std::string line; std::getline(printed, line);)
        if (line.rfind("Rubine score for ", 0) == 0)
            lines.push_back(line);
    // Two recognitions with three gestures each print six lines.
    ASSERT_EQ(lines.size(), 6u);
    std::ostringstream expected;
    // Scores are printed in training order, not by rank, so the first line belongs to "third". Its
    // score has to be looked up in the ranked list by its position.
    expected << "Rubine score for third is : "
             << one->get(static_cast<int>(std::find(ranked.begin(), ranked.end(), &third) -
                                          ranked.begin()))
                    .getScore()
             << " to optimal : 2.22507e-308";
    EXPECT_EQ(lines[0], expected.str());
}

TEST(RubineAlgorithm, EmptyInputsGiveEmptyLists)
{
    ScratchWorkingDirectory scratch;
    ExamplePool pool;
    Gesture trained("t"), hollow("hollow");
    trained.addExample(pool.make({{0, 0}, {1, 0}, {2, 1}}));
    trained.addExample(pool.make({{0, 0}, {1, 1}, {2, 3}}));
    Strova::RubineAlgorithm algorithm;
    algorithm.train(&trained);
    algorithm.train(&hollow);
    testing::internal::CaptureStdout();
    Gesture nothing("input");
    // prepareForRecognition() is not called in this test: recognize() has to prepare the algorithm
    // itself, as the last check confirms.
    ListPtr none(algorithm.recognize(&nothing));
    Gesture input("input");
    input.addExample(pool.make({{0, 0}, {1, 0}, {2, 2}}));
    ListPtr list(algorithm.recognize(&input));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(none->getNumberOfScores(), 0);
    ASSERT_EQ(list->getNumberOfScores(), 1) << "a gesture without examples is not scored";
    EXPECT_EQ(list->getFirst().getGesture(), &trained);
    EXPECT_TRUE(algorithm.isPrepared());
}
