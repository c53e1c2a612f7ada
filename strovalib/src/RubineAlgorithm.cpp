/*
 * Scores a drawing with one linear function per trained gesture. Preparation wraps the trained
 * gestures in RubineGesture objects that hold a mean feature vector and sums of deviation
 * products, pools those sums into one covariance matrix, inverts it and derives the weights.
 * recognize prepares first if that has not been done, measures the input's features and lists the
 * gestures by score. Trained and input gestures refer to the features list of this object, so its
 * order fixes what an index into a vector or matrix means.
 */
#include <Strova/RubineAlgorithm.h>

#include <Strova/Gesture.h>
#include <Strova/NBestList.h>
#include <Strova/ToolKit.h>

#include <cfloat>
#include <cstddef>
#include <fstream>
#include <iostream>

namespace Strova {

RubineAlgorithm::RubineAlgorithm() : prepared(false), ridge(0.0)
{
    // The position in this list is the feature's index in the feature vectors, the weights and the
    // matrix rows and columns.
    features = {RubineFeature::INIT_ANGLE_COSINE,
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
    const int f = static_cast<int>(features.size());
    inverseCovariance = Matrix2D<double>(f, f);
}

RubineAlgorithm::RubineAlgorithm(const RubineAlgorithm& other) : Algorithm(other)
{
    copyFrom(other);
}

RubineAlgorithm& RubineAlgorithm::operator=(const RubineAlgorithm& other)
{
    if (this != &other) {
        Algorithm::operator=(other);
        // copyFrom appends to rubineGestures, so the old objects have to be released first; the
        // self-assignment test keeps this from deleting the objects about to be copied.
        destroyGestures();
        copyFrom(other);
    }
    return *this;
}

RubineAlgorithm::~RubineAlgorithm()
{
    destroyGestures();
}

void RubineAlgorithm::copyFrom(const RubineAlgorithm& other)
{
    prepared = other.prepared;
    features = other.features;
    inverseCovariance = other.inverseCovariance;
    ridge = other.ridge;
    rubineGestures.reserve(other.rubineGestures.size());
    for (const RubineGesture* gesture : other.rubineGestures) {
        RubineGesture* copy = new RubineGesture(*gesture);
        // The copied gesture still points to the features list of other and would dangle once
        // other is destroyed, so it is redirected to the list owned here.
        copy->features = &features;
        rubineGestures.push_back(copy);
    }
}

void RubineAlgorithm::destroyGestures()
{
    for (RubineGesture* gesture : rubineGestures)
        delete gesture;
    rubineGestures.clear();
}

void RubineAlgorithm::prepareForRecognition()
{
    prepareTrainedExamples();
}

void RubineAlgorithm::prepareTrainedExamples()
{
    for (Gesture* gesture : trainedGestures)
        rubineGestures.push_back(new RubineGesture(gesture, &features, true));

    const int f = static_cast<int>(features.size());
    // Gestures without examples add no information and no degree of freedom.
    int classes = 0;
    int examples = 0;
    Matrix2D<double> common(f, f);
    // The per-gesture matrices hold undivided sums, so they can be added and divided once: 3
    // gestures with 5 examples each are divided by 15 - 3 = 12.
    for (const RubineGesture* c : rubineGestures) {
        const int count = c->getBaseGesture()->getExampleCount();
        if (count == 0)
            continue;
        ++classes;
        examples += count;
        for (int i = 0; i < f; ++i)
            for (int j = 0; j < f; ++j)
                common[i][static_cast<std::size_t>(j)] +=
                    c->getCovarianceMatrix()[i][static_cast<std::size_t>(j)];
    }
    // With one example per gesture every sum is 0 and so is the matrix; dividing
    // would make it 0 / 0.
    const int degreesOfFreedom = examples - classes;
    if (degreesOfFreedom > 0)
        for (int i = 0; i < f; ++i)
            for (int j = 0; j < f; ++j)
                common[i][static_cast<std::size_t>(j)] /= static_cast<double>(degreesOfFreedom);

    // The pooled matrix is written to the working directory as semicolon-separated rows, replacing
    // an earlier file. If the file cannot be opened, training goes on without it.
    std::ofstream csv("covarianceMatrix.csv", std::ios::out | std::ios::trunc);
    if (csv) {
        for (int i = 0; i < f; ++i) {
            for (int j = 0; j < f; ++j)
                csv << common[i][static_cast<std::size_t>(j)] << ";";
            csv << "\n";
        }
    }

    inverseCovariance = Matrix2D<double>(f, f);
    ridge = 0.0;
    if (!ToolKit::invertMatrix(common, inverseCovariance)) {
        // Smallest ridge that makes the matrix regular, relative to its scale; a
        // zero matrix (one example per gesture) becomes the identity, which turns
        // the classifier into a nearest-mean rule.
        double largest = 0.0;
        for (int i = 0; i < f; ++i)
            if (common[i][static_cast<std::size_t>(i)] > largest)
                largest = common[i][static_cast<std::size_t>(i)];
        ridge = largest > 0.0 ? 1e-6 * largest : 1.0;
        bool inverted = false;
        // Each attempt starts again from common, so ridges do not add up. With a largest diagonal
        // entry of 2 the ridge runs through 2e-6, 2e-3, 2 and 2000.
        for (int attempt = 0; attempt < 4 && !inverted; ++attempt) {
            if (attempt > 0)
                ridge *= 1000.0;
            Matrix2D<double> regularised = common;
            for (int i = 0; i < f; ++i)
                regularised[i][static_cast<std::size_t>(i)] += ridge;
            inverted = ToolKit::invertMatrix(regularised, inverseCovariance);
        }
        if (inverted) {
            std::cout << "RubineAlgorithm: the common covariance matrix is singular; added "
                      << ridge << " to its diagonal" << std::endl;
        } else {
            inverseCovariance = Matrix2D<double>(f, f);
            std::cout << "RubineAlgorithm: the common covariance matrix cannot be inverted; all "
                         "weights are 0"
                      << std::endl;
        }
    }

    // Weight j sums inverse[i][j] * mean[i], and the constant is minus half the product of weights
    // and mean. With one feature, an inverse of 0.5 and a mean of 4 give weight 2 and constant -4,
    // so an input of 4 scores -4 + 8 = 4.
    for (RubineGesture* c : rubineGestures) {
        const std::vector<double>& mean = c->getMeanFeatureVector();
        std::vector<double>& weights = c->getWeights();
        for (int j = 0; j < f; ++j) {
            double w = 0.0;
            for (int i = 0; i < f; ++i)
                w += inverseCovariance[i][static_cast<std::size_t>(j)] *
                    mean[static_cast<std::size_t>(i)];
            weights[static_cast<std::size_t>(j)] = w;
        }
        double initial = 0.0;
        for (int j = 0; j < f; ++j)
            initial += weights[static_cast<std::size_t>(j)] * mean[static_cast<std::size_t>(j)];
        c->setInitialWeight(-0.5 * initial);
    }
    prepared = true;
}

double RubineAlgorithm::getScore(const RubineGesture& trained, const RubineGesture& input) const
{
    // Row 0 holds the features of the input's first example; further examples do not affect the
    // score.
    const Matrix2D<double>& x = input.getFeatureVectors();
    if (features.empty() || x.getRows() == 0)
        return trained.getInitialWeight();
    const std::vector<double>& weights = trained.getWeights();
    // The weights were sized at training and the row when the input was measured, so the shorter
    // length bounds the sum.
    const std::size_t n = weights.size() < x[0].size() ? weights.size() : x[0].size();
    double sum = 0.0;
    for (std::size_t j = 0; j < n; ++j)
        sum += weights[j] * x[0][j];
    return trained.getInitialWeight() + sum;
}

NBestList* RubineAlgorithm::recognize(Gesture* gesture)
{
    if (!prepared)
        prepareTrainedExamples();
    NBestList* list = new NBestList(5, NBestList::DESCENDING);
    // The caller receives an empty list, not null, when there is nothing to recognize.
    if (!gesture || gesture->getExampleCount() == 0)
        return list;
    // Passing false computes the feature vectors alone; the input needs no mean, covariance or
    // weights.
    const RubineGesture input(gesture, &features, false);
    // This value serves the printed trace and does not influence the list. DBL_MIN is the smallest
    // positive normal double, so it marks "no score yet", and the equality test below lets a
    // negative first score replace it.
    double best = DBL_MIN;
    for (const RubineGesture* c : rubineGestures) {
        Gesture* base = c->getBaseGesture();
        // A gesture without examples has zero weights and would score 0, which could beat the
        // negative scores of real candidates.
        if (base->getExampleCount() == 0)
            continue;
        const double s = getScore(*c, input);
        std::cout << "Rubine score for " << base->getName() << " is : " << s
                  << " to optimal : " << best << "\n";
        if (best == DBL_MIN || s > best)
            best = s;
        list->add(base, s, nullptr);
    }
    return list;
}

} // namespace Strova
