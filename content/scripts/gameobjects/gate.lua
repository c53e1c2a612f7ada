-- An invisible gate that says who passes through it.
gate = {}

function gate.make(id)
    local o = Trigger(id)
    o:setSize(100, 400, 200)
    local script = LuaScriptComponent(id .. "_script")
    script:addLuaEventListener("Lumbra::TriggerEvent::ENTER", function(e)
        print(id .. ": something entered")
    end)
    script:addLuaEventListener("Lumbra::TriggerEvent::LEAVE", function(e)
        print(id .. ": something left")
    end)
    o:addGOC(script)
    return o
end
