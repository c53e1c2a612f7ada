-- Three sandstone steps, built from the description in stairs.cube.
stairs = {}

function stairs.make(id)
    return Cube(id, "stairs.cube")
end
