#ifndef STROVA_MATRIX2D_H
#define STROVA_MATRIX2D_H

#include <Strova/Export.h>

#include <cstddef>
#include <vector>

namespace Strova {

// Small dense matrix stored as rows. Only Matrix2D<double> is built.
// Row indices are not checked, like std::vector::operator[].
template <class T>
class STROVA_API Matrix2D {
public:
    Matrix2D();
    Matrix2D(int rows, int columns);

    int getRows() const { return static_cast<int>(elements.size()); }
    // Length of the first row; 0 for a matrix without rows.
    int getColumns() const
    {
        return elements.empty() ? 0 : static_cast<int>(elements.front().size());
    }

    std::vector<T>& operator[](int row) { return elements[static_cast<std::size_t>(row)]; }
    const std::vector<T>& operator[](int row) const
    {
        return elements[static_cast<std::size_t>(row)];
    }

    void init(const T& value);

private:
    std::vector<std::vector<T>> elements;
};

extern template class Matrix2D<double>;

} // namespace Strova

#endif
